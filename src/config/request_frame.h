#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/byte_order.h"
#include "protocol/request_header.h"
#include "protocol/transaction_id_generator.h"

namespace quenda {

// One management request as the builders fill it: the header (class, MAC, credentials, byte
// order), the transaction id, the command and its data; framed by the message codec when
// finished. Credentials longer than a length byte can say are cut, so the request can always
// be framed.
class RequestFrame final {
public:
    static constexpr size_t kMaxCredentialLength = 255;

    explicit RequestFrame(RequestHeader header);

    // Remembers the transaction id; returns its two bytes as they will be written.
    std::array<uint8_t, 2> writeTransactionId(uint16_t id);
    void setCommand(uint8_t command) { m_command = command; }
    void appendByte(uint8_t byte) { m_data.push_back(byte); }
    void appendU16(uint16_t value) { quenda::appendU16(m_data, value, m_header.order); }
    // The command data so far, for writers that append to it (the value codec).
    std::vector<uint8_t>& data() { return m_data; }
    // Bytes of the message so far (the checksum not included).
    size_t size() const;
    ByteOrder byteOrder() const { return m_header.order; }

    // The whole message, checksum included.
    std::vector<uint8_t> finish() const;

private:
    RequestHeader m_header;
    uint16_t m_transactionId = 0;
    uint8_t m_command = 0;
    std::vector<uint8_t> m_data;
};

}  // namespace quenda
