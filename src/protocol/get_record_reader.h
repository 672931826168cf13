#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/byte_order.h"
#include "protocol/byte_reader.h"

namespace quenda {

// The head of one parameter record of a get response.
struct GetRecordHead {
    std::vector<uint8_t> idComponents;
    uint16_t valueLength = 0;

    std::string idText() const;  // components joined by "."
    // "0" or an id whose last component is 0: the value holds a whole table.
    bool namesTable() const { return !idComponents.empty() && idComponents.back() == 0; }
};

// Walks the parameter records of a get response (ManagementResponse::records). Where a record
// ends is the caller's to say: the value of a table or single parameter takes the byte sizes
// of its definitions, not its value length. The count of bytes left starts at the record
// bytes (L minus 5) and loses 3 + component count + value length per record; when it would
// go negative, or a record or value would run past the bytes that arrived, reading stops with
// lengthError() ("Message length error").
class GetRecordReader final {
public:
    GetRecordReader(std::span<const uint8_t> records, ByteOrder order);

    bool hasMore() const { return !m_lengthError && m_bytesLeft > 0; }
    bool lengthError() const { return m_lengthError; }

    // Reads the next record's id and value length; nullopt at the end or on a length error.
    std::optional<GetRecordHead> nextHead();
    // The next byteCount bytes of value; nullopt (and a length error) if they did not arrive.
    std::optional<std::span<const uint8_t>> takeValue(size_t byteCount);
    // The value bytes that arrived after the head, for decoders that read only what they need.
    std::span<const uint8_t> valueBytesAvailable() const;

private:
    std::span<const uint8_t> m_records;
    ByteReader m_reader;
    ByteOrder m_order;
    long m_bytesLeft;
    bool m_lengthError = false;
};

}  // namespace quenda
