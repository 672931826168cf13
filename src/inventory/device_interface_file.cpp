/*
 * Checks interface names and converts between the interface file's text and a map from upper-case
 * MAC to interface name, using the shared MAC-keyed line parser and formatter.
 */
#include "inventory/device_interface_file.h"

#include <algorithm>

#include "common/mac_text.h"
#include "inventory/mac_keyed_lines.h"

namespace quenda {

bool DeviceInterfaceFile::isInterfaceName(std::string_view name)
{
    return !name.empty() && name.size() <= kLongestName && std::all_of(name.begin(), name.end(), [](char c) {
        // Only printable ASCII above the blank, and never "/".
        return c > ' ' && c < 0x7f && c != '/';
    });
}

std::map<std::string, std::string> DeviceInterfaceFile::parse(std::string_view text)
{
    return parseMacKeyedLines(text, [](std::string_view name, bool more) { return isInterfaceName(name) && !more; });
}

std::string DeviceInterfaceFile::format(std::span<const DeviceRow> rows)
{
    std::map<std::string, std::string> interfaces;
    for (const DeviceRow& row : rows)
        if (isWellFormedMac(row.field(ColMac)) && isInterfaceName(row.interfaceName()))
            interfaces.emplace(macForCredentials(row.field(ColMac)), row.interfaceName());
    return formatMacKeyedLines(interfaces);
}

}  // namespace quenda
