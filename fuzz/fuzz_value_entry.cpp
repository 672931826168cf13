// A value typed as `quenda set ID=VALUE` (or in the configuration list): any argument must split,
// commit and be checked against any row type without overrun, and a value the check accepts
// must encode to the row's length field and value.
// Input layout: type index, size, flags (bit 0 a unit), defined-value count, then the argument.
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "cli/assignment.h"
#include "config/value_codec.h"
#include "config/value_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quenda;
    if (size < 4)
        return 0;
    constexpr size_t kTypes = std::size(ValueCodec::kTypeNames);
    ParameterRecord record;
    record.typeName = data[0] < kTypes ? std::string(ValueCodec::kTypeNames[data[0]]) : "other";
    record.size = static_cast<int8_t>(data[1]);
    record.unit = data[2] & 1 ? "bps" : "";
    ValueNames names;
    const size_t count = data[3] % 21;
    for (size_t i = 0; i < count; ++i) {
        names.defined.push_back({static_cast<int>(i) * 7, "name" + std::to_string(i)});
        names.enumeration.push_back({static_cast<int>(i), "choice " + std::to_string(i)});
    }
    const std::string_view argument(reinterpret_cast<const char*>(data + 4), size - 4);
    const std::optional<Assignment> assignment = parseAssignment(argument);
    if (!assignment)
        return 0;
    if (assignment->identifier.empty() || assignment->identifier.size() + assignment->value.size() + 1 != argument.size())
        std::abort();
    const std::string text = committedValueText(assignment->value, record.unit);
    if (ValueCodec::entryProblem(text, record, names))
        return 0;
    for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
        std::vector<uint8_t> out;
        ValueCodec::encode(out, text, record, names, order);
        if (out.size() < 2)
            std::abort();
    }
    return 0;
}
