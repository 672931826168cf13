#include "inventory/device_interface_file.h"

#include <algorithm>

#include "common/mac_text.h"
#include "common/token_reader.h"

namespace quenda {

namespace {
// More lines than devices the table can hold never come from this program.
constexpr size_t kMostEntries = 4096;
constexpr size_t kLongestToken = 64;
}  // namespace

bool DeviceInterfaceFile::isInterfaceName(std::string_view name)
{
    return !name.empty() && name.size() <= kLongestName && std::all_of(name.begin(), name.end(), [](char c) {
        return c > ' ' && c < 0x7f && c != '/';
    });
}

std::map<std::string, std::string> DeviceInterfaceFile::parse(std::string_view text)
{
    std::map<std::string, std::string> interfaces;
    size_t start = 0;
    while (start < text.size() && interfaces.size() < kMostEntries) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        TokenReader reader(text.substr(start, end - start));
        const auto mac = reader.nextToken(kLongestToken);
        const auto name = reader.nextToken(kLongestToken);
        if (mac && name && isWellFormedMac(*mac) && isInterfaceName(*name) && !reader.nextToken(kLongestToken))
            interfaces[macForCredentials(*mac)] = *name;
        start = end + 1;
    }
    return interfaces;
}

std::string DeviceInterfaceFile::format(std::span<const DeviceRow> rows)
{
    std::map<std::string, std::string> interfaces;
    for (const DeviceRow& row : rows)
        if (isWellFormedMac(row.field(ColMac)) && isInterfaceName(row.interfaceName()))
            interfaces.emplace(macForCredentials(row.field(ColMac)), row.interfaceName());
    std::string text;
    for (const auto& [mac, name] : interfaces)
        text += mac + ' ' + name + '\n';
    return text;
}

}  // namespace quenda
