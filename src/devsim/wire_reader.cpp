/*
 * Reads fields one at a time from a fixed byte span, each read moving a single position forward.
 * Every read goes through take, the one bounds check, so any failed read leaves the position
 * unchanged; text also rewinds past its length byte when the text is short.
 */
#include "devsim/wire_reader.h"

namespace quenda::devsim {

std::optional<uint8_t> WireReader::byte()
{
    const auto bytes = take(1);
    if (!bytes)
        return std::nullopt;
    return (*bytes)[0];
}

std::optional<uint16_t> WireReader::word(bool highByteFirst)
{
    const auto bytes = take(2);
    if (!bytes)
        return std::nullopt;
    const uint8_t first = (*bytes)[0];
    const uint8_t second = (*bytes)[1];
    // With highByteFirst the bytes 0x12 0x34 give 0x1234; otherwise they give 0x3412.
    return highByteFirst ? static_cast<uint16_t>(first << 8 | second) : static_cast<uint16_t>(second << 8 | first);
}

std::optional<std::span<const uint8_t>> WireReader::take(size_t count)
{
    if (count > remaining())
        return std::nullopt;
    const auto part = m_data.subspan(m_position, count);
    m_position += count;
    return part;
}

std::optional<std::string> WireReader::text()
{
    const size_t start = m_position;
    const auto length = byte();
    // A length of 0 gives an empty string.
    const auto bytes = length ? take(*length) : std::nullopt;
    if (!bytes) {
        m_position = start;
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace quenda::devsim
