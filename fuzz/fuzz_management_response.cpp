// Management responses: the first input byte picks the byte order, the rest is the datagram.
// Get records are walked both by their value lengths and by a fixed definition size, as the
// configuration side does for tables.
#include <cstddef>
#include <cstdint>
#include <span>

#include "protocol/get_record_reader.h"
#include "protocol/management_response.h"

namespace {

void walkRecords(const std::vector<uint8_t>& records, quenda::ByteOrder order, size_t fixedValueSize)
{
    quenda::GetRecordReader reader(records, order);
    while (const auto head = reader.nextHead()) {
        (void)head->idText();
        (void)reader.valueBytesAvailable();
        const size_t take = fixedValueSize == 0 ? head->valueLength : fixedValueSize;
        if (!reader.takeValue(take))
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const auto order = (data[0] & 1) ? quenda::ByteOrder::Big : quenda::ByteOrder::Little;
    const auto result = quenda::parseManagementResponse(std::span<const uint8_t>(data + 1, size - 1), order);
    if (result.status != quenda::ResponseParseStatus::Ok)
        return 0;
    const auto& response = result.response;
    if (response.records.size() > size)
        __builtin_trap();
    walkRecords(response.records, order, 0);
    walkRecords(response.records, order, (data[0] >> 1) % 8);
    size_t textBytes = 0;
    for (const auto& text : response.texts)
        textBytes += text.size();
    if (textBytes > size)
        __builtin_trap();
    return 0;
}
