#pragma once

#include <cstdint>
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

    // Appends the 2-byte value length (the row's size) and the value bytes for the text.
    static void encode(std::vector<uint8_t>& out, std::string_view text, const ParameterRecord& record,
                       const ValueNames& names, ByteOrder order);
};

}  // namespace quenda
