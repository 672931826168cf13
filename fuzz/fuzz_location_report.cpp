// Location reports arrive from anyone who can reach the locating server's port.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "locator/location_report.h"

namespace {

void check(std::span<const uint8_t> datagram)
{
    const auto report = quenda::parseLocationReport(datagram);
    if (!report)
        return;
    if (report->ports.size() > quenda::LocationReport::kPortColumns)
        __builtin_trap();
    if (!report->mac.empty() && report->mac.size() != 17)
        __builtin_trap();
    if (report->ip.size() > 15 || report->deviceName.size() > datagram.size())
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> input(data, size);
    check(input);
    // The same bytes as records after the signature, so that the walk sees every input.
    std::vector<uint8_t> signed_(quenda::kLocationSignature.begin(), quenda::kLocationSignature.end());
    signed_.insert(signed_.end(), input.begin(), input.end());
    check(signed_);
    return 0;
}
