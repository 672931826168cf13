/*
 * Chooses a byte order from a device's product id and reads or writes 16- and 32-bit unsigned
 * fields in that order byte by byte, whatever the host's own order.
 */
#include "common/byte_order.h"

#include <charconv>

namespace quenda {

ByteOrder byteOrderForProductId(int productId)
{
    return productId < 50 ? ByteOrder::Little : ByteOrder::Big;
}

ByteOrder byteOrderForProductText(std::string_view productId)
{
    int value = 0;
    // On text that does not start with a number, from_chars leaves value at 0, so the order is
    // little-endian; "5x" reads as 5.
    std::from_chars(productId.data(), productId.data() + productId.size(), value);
    return byteOrderForProductId(value);
}

void writeU16(uint8_t* at, uint16_t value, ByteOrder order)
{
    const auto low = static_cast<uint8_t>(value & 0xFF);
    const auto high = static_cast<uint8_t>(value >> 8);
    // Example: 0x1234 becomes 34 12 little-endian and 12 34 big-endian.
    at[0] = order == ByteOrder::Little ? low : high;
    at[1] = order == ByteOrder::Little ? high : low;
}

void appendU16(std::vector<uint8_t>& out, uint16_t value, ByteOrder order)
{
    uint8_t bytes[2];
    writeU16(bytes, value, order);
    out.insert(out.end(), bytes, bytes + 2);
}

void appendU32(std::vector<uint8_t>& out, uint32_t value, ByteOrder order)
{
    for (int i = 0; i < 4; ++i) {
        const int shift = order == ByteOrder::Little ? 8 * i : 8 * (3 - i);
        out.push_back(static_cast<uint8_t>((value >> shift) & 0xFF));
    }
}

uint16_t readU16(const uint8_t* at, ByteOrder order)
{
    return order == ByteOrder::Little ? static_cast<uint16_t>(at[0] | (at[1] << 8))
                                      : static_cast<uint16_t>((at[0] << 8) | at[1]);
}

uint32_t readU32(const uint8_t* at, ByteOrder order)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        // Little-endian takes the last byte first, so bytes 01 02 03 04 give 0x04030201;
        // big-endian gives 0x01020304.
        const uint8_t byte = order == ByteOrder::Little ? at[3 - i] : at[i];
        value = (value << 8) | byte;
    }
    return value;
}

}  // namespace quenda
