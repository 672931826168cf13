// "Registration.interfaces.txt": any text gives interface names of well-formed, upper-case MACs,
// and writing them back for rows of those devices and reading that again gives the same names.
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/mac_text.h"
#include "fuzz_check.h"
#include "inventory/device_interface_file.h"

using quenda::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quenda;
    const auto interfaces = DeviceInterfaceFile::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<DeviceRow> rows;
    for (const auto& [mac, name] : interfaces) {
        check(isWellFormedMac(mac));
        check(mac == macForCredentials(mac));
        check(DeviceInterfaceFile::isInterfaceName(name));
        DeviceRow row;
        row.setField(ColMac, mac);
        row.setInterfaceName(name);
        rows.push_back(row);
    }
    check(DeviceInterfaceFile::parse(DeviceInterfaceFile::format(rows)) == interfaces);
    return 0;
}
