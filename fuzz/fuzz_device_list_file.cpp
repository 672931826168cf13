// Reads arbitrary bytes as "Registration.txt": at most 700 rows, every field within its
// length, rejected lines exactly as they stood and in order, and writing the table back keeps
// every row and the unread rest of the file, and rejects nothing more.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "inventory/device_list_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const quenda::DeviceListContents parsed = quenda::parseDeviceList(text);
    if (parsed.rows.size() > static_cast<size_t>(quenda::kMaxDevices))
        std::abort();
    for (const quenda::DeviceRow& row : parsed.rows)
        if (row.field(quenda::ColName).size() > 99 || row.field(quenda::ColMac).size() > 19 ||
            row.field(quenda::ColStatus).size() > 19)
            std::abort();
    int lastNumber = 0;
    for (const quenda::RejectedLine& line : parsed.rejected) {
        if (line.number <= lastNumber || line.text.find('\n') != std::string::npos ||
            text.find(line.text) == std::string_view::npos)
            std::abort();
        lastNumber = line.number;
    }
    const auto noCredentials = [](const quenda::DeviceRow&) { return false; };
    const std::string written = quenda::formatDeviceList(parsed.rows, noCredentials, parsed.unreadText);
    const quenda::DeviceListContents reread = quenda::parseDeviceList(written);
    if (reread.rows.size() != parsed.rows.size())
        std::abort();
    if (parsed.unreadText.empty() && !reread.rejected.empty())
        std::abort();
    for (size_t i = 0; i < parsed.rows.size(); ++i)
        for (int column : {quenda::ColIp, quenda::ColMac, quenda::ColProductId, quenda::ColPortCount})
            if (reread.rows[i].field(column) != parsed.rows[i].field(column))
                std::abort();
    return 0;
}
