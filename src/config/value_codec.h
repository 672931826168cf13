#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/byte_order.h"
#include "config/parameter_record.h"

namespace quenda {

// Turns a row's value bytes into the text the configuration list shows, and that text back
// into the bytes of a set request, by the row's type name, size, unit and value names.
class ValueCodec final {
public:
    // Type names in the order they are compared.
    static constexpr std::string_view kTypeNames[] = {
        "char", "FLAG", "unsigned char", "*char", "unsigned *char", "int", "unsigned int", "float", "IP",
        "MAC", "*int", "unsigned *int", "long", "unsigned long", "*long", "unsigned *long", "*float"};
    static constexpr std::string_view kUnknownFlag = "Unknown";
    static constexpr size_t kMacAdvance = 12;

    // The bytes are the row's value; bytes missing at the end read as zero.
    static std::string decode(std::span<const uint8_t> bytes, const ParameterRecord& record,
                              const ValueNames& names, ByteOrder order);

    // Why a typed text cannot be stored in the row as typed (a number out of the row's
    // width, an address that is not one, text where a number belongs), or nullopt when it
    // can. The text is what the list shows after entry, unit included; a text longer than a
    // string row is not refused: it is cut to the row's size.
    static std::optional<std::string> entryProblem(std::string_view text, const ParameterRecord& record,
                                                   const ValueNames& names);

    // Appends the 2-byte value length (the row's size) and the value bytes for the text.
    static void encode(std::vector<uint8_t>& out, std::string_view text, const ParameterRecord& record,
                       const ValueNames& names, ByteOrder order);
};

}  // namespace quenda
