/*
 * Implements the bounds-checked reads over a span of received bytes. Each read compares
 * remaining() with its size before it touches data or advances the offset.
 */
#include "protocol/byte_reader.h"

namespace quenda {

std::optional<uint8_t> ByteReader::u8()
{
    if (remaining() < 1)
        return std::nullopt;
    return m_data[m_offset++];
}

std::optional<uint16_t> ByteReader::u16(ByteOrder order)
{
    if (remaining() < 2)
        return std::nullopt;
    const uint16_t value = readU16(m_data.data() + m_offset, order);
    m_offset += 2;
    return value;
}

std::optional<std::span<const uint8_t>> ByteReader::bytes(size_t count)
{
    if (remaining() < count)
        return std::nullopt;
    const auto result = m_data.subspan(m_offset, count);
    m_offset += count;
    return result;
}

std::optional<std::string> ByteReader::lengthPrefixedText()
{
    // The start is remembered so that a missing text also undoes the length byte already read,
    // which keeps the rule that a failed read does not move the position.
    const size_t start = m_offset;
    const auto length = u8();
    if (!length)
        return std::nullopt;
    const auto text = bytes(*length);
    if (!text) {
        m_offset = start;
        return std::nullopt;
    }
    return std::string(text->begin(), text->end());
}

bool ByteReader::skip(size_t count)
{
    // Bytes are skipped only when all of them arrived; otherwise the position stays where it was.
    return bytes(count).has_value();
}

}  // namespace quenda
