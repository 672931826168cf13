// "Registration.moved.txt": any text gives marks of well-formed, upper-case MACs, and writing
// them back and reading that again gives the same marks.
#include <cstdint>
#include <string_view>

#include "common/mac_text.h"
#include "fuzz_check.h"
#include "inventory/moved_device_marks.h"

using quenda::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quenda;
    const auto marks = MovedDeviceMarks::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& [mac, address] : marks) {
        check(isWellFormedMac(mac));
        check(mac == macForCredentials(mac));
        check(!address.empty());
    }
    check(MovedDeviceMarks::parse(MovedDeviceMarks::format(marks)) == marks);
    return 0;
}
