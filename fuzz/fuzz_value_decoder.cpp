// Parameter values arrive from the network: any bytes, for any row type, size and value
// names, must decode to text without reading past them, and the text must encode again.
// Input layout: type index, size, byte order, defined-value count, then the value bytes.
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "config/value_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    constexpr size_t kTypes = std::size(quenda::ValueCodec::kTypeNames);
    quenda::ParameterRecord record;
    record.typeName = data[0] < kTypes ? std::string(quenda::ValueCodec::kTypeNames[data[0]]) : "other";
    record.size = static_cast<int8_t>(data[1]);
    record.unit = data[2] & 2 ? "bps" : "";
    const quenda::ByteOrder order = data[2] & 1 ? quenda::ByteOrder::Big : quenda::ByteOrder::Little;
    quenda::ValueNames names;
    const size_t count = data[3] % 21;
    for (size_t i = 0; i < count && 4 + i < size; ++i) {
        names.defined.push_back({static_cast<int8_t>(data[4 + i]) * 3, "name" + std::to_string(i)});
        names.enumeration.push_back({data[4 + i] % 100, "choice " + std::to_string(i)});
    }
    const std::span<const uint8_t> value(data + 4, size - 4);
    const std::string text = quenda::ValueCodec::decode(value, record, names, order);
    std::vector<uint8_t> out;
    quenda::ValueCodec::encode(out, text, record, names, order);
    if (out.size() < 2)
        std::abort();
    return 0;
}
