/*
 * Walks the parameter records of a get response with a ByteReader. It also keeps its own count of
 * the bytes the records claim. Either a short read or an overdrawn count sets the sticky length
 * error, which makes hasMore false from then on.
 */
#include "protocol/get_record_reader.h"

namespace quenda {

std::string GetRecordHead::idText() const
{
    std::string text;
    // Components {1, 3, 0} give "1.3.0", and no components give "".
    for (size_t i = 0; i < idComponents.size(); ++i) {
        if (i > 0)
            text += '.';
        text += std::to_string(idComponents[i]);
    }
    return text;
}

GetRecordReader::GetRecordReader(std::span<const uint8_t> records, ByteOrder order)
    : m_records(records), m_reader(records), m_order(order), m_bytesLeft(static_cast<long>(records.size()))
{
}

std::optional<GetRecordHead> GetRecordReader::nextHead()
{
    if (!hasMore())
        return std::nullopt;
    GetRecordHead head;
    const auto count = m_reader.u8();
    // Each field is read only if the one before it arrived, so any missing byte ends with the same
    // length error.
    const auto components = count ? m_reader.bytes(*count) : std::nullopt;
    const auto valueLength = components ? m_reader.u16(m_order) : std::nullopt;
    if (!valueLength) {
        m_lengthError = true;
        return std::nullopt;
    }
    head.idComponents.assign(components->begin(), components->end());
    head.valueLength = *valueLength;
    // The head does not consume the value; the caller takes it with takeValue. With 20 record
    // bytes and a head of 2 components and value length 10, the count drops by 15 to 5.
    m_bytesLeft -= 3 + static_cast<long>(*count) + static_cast<long>(*valueLength);
    if (m_bytesLeft < 0) {
        m_lengthError = true;
        return std::nullopt;
    }
    return head;
}

std::optional<std::span<const uint8_t>> GetRecordReader::takeValue(size_t byteCount)
{
    const auto value = m_reader.bytes(byteCount);
    if (!value)
        m_lengthError = true;
    return value;
}

std::span<const uint8_t> GetRecordReader::valueBytesAvailable() const
{
    // This span runs to the end of the records, so it may include the records that follow.
    return m_records.subspan(m_reader.offset());
}

}  // namespace quenda
