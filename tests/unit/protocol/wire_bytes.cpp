/*
 * Builds expected wire bytes for the protocol tests: concatenated parts, raw and
 * one-byte-length-prefixed text, 16-bit values in either byte order, and a trailing checksum.
 */
#include "wire_bytes.h"

#include <algorithm>

namespace quenda::test {

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes textBytes(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

Bytes lengthPrefixed(std::string_view text)
{
    Bytes out(text.size() + 1);
    out[0] = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), out.begin() + 1);
    return out;
}

Bytes u16Bytes(uint16_t value, ByteOrder order)
{
    const auto low = static_cast<uint8_t>(value & 0xFF);
    const auto high = static_cast<uint8_t>(value >> 8);
    return order == ByteOrder::Little ? Bytes{low, high} : Bytes{high, low};
}

Bytes withChecksum(Bytes bytes, ByteOrder order)
{
    // The sum is kept in an unsigned and then masked, so only its low 16 bits are written, in the
    // same order as the other 16-bit fields.
    unsigned sum = 0;
    for (const uint8_t byte : bytes)
        sum += byte;
    const Bytes checksum = u16Bytes(static_cast<uint16_t>(sum & 0xFFFF), order);
    bytes.insert(bytes.end(), checksum.begin(), checksum.end());
    return bytes;
}

}  // namespace quenda::test
