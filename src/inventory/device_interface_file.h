#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "common/device_row.h"

namespace quenda {

// The network interface through which a probe found each device, kept in
// "Registration.interfaces.txt" beside the device list (whose own lines have no room for it):
// one line per device, "MAC INTERFACE", the MAC upper-cased. Lines out of shape are skipped, so
// a damaged file costs only the interfaces it held.
class DeviceInterfaceFile final {
public:
    static constexpr auto kFileName = "Registration.interfaces.txt";
    // The longest interface name the system gives.
    static constexpr size_t kLongestName = 15;

    // Whether the text can be an interface name: 1 to 15 printable characters, none of them
    // blank or "/".
    static bool isInterfaceName(std::string_view name);

    // The interfaces of a text, by upper-case MAC.
    static std::map<std::string, std::string> parse(std::string_view text);
    // The file's text for the rows that have an interface, in MAC order.
    static std::string format(std::span<const DeviceRow> rows);
};

}  // namespace quenda
