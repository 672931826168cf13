// Arbitrary firmware version texts, as a device reports them in its configuration.
#include <cstdint>
#include <string_view>

#include "monitor/monitor_start_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const quenda::FirmwareVersion version = quenda::parseFirmwareVersion(text);
    (void)quenda::meetsMonitorMinimum("52", version);
    (void)quenda::meetsMonitorMinimum("91", version);
    return 0;
}
