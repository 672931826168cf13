#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "common/byte_order.h"
#include "common/mac_text.h"

namespace quenda {

enum class MessageClass : uint8_t { ByAddress = 0xDA, ByMac = 0xDB, Monitor = 0xDD };

// Draws the transaction id of a request.
using TransactionIdSource = std::function<uint16_t()>;
// A pseudo-random number modulo 64000, plus 10.
uint16_t randomTransactionId();

// The framing of one management request: signature, class (with the MAC address for 0xDB
// and 0xDD), the credentials as length-prefixed strings, the body length, the transaction id,
// the command and its data, and the checksum. Kept small and separate so that the request
// builders can move onto a shared message codec without changing what they write.
class RequestFrame final {
public:
    static constexpr std::array<uint8_t, 3> kSignature{0x03, 0xA8, 0x16};
    static constexpr uint8_t kProtocolVersion2 = 0x02;
    static constexpr size_t kMaxCredentialLength = 255;

    // Writes the header up to the body length field (left open).
    RequestFrame(MessageClass messageClass, const MacBytes& mac, std::string_view user, std::string_view password,
                 ByteOrder order);

    // Writes the transaction id in the device's byte order; returns the two bytes as written.
    std::array<uint8_t, 2> writeTransactionId(uint16_t id);
    void appendByte(uint8_t byte) { m_bytes.push_back(byte); }
    void appendU16(uint16_t value) { quenda::appendU16(m_bytes, value, m_order); }
    // The message so far, for writers that append to it (the value codec).
    std::vector<uint8_t>& bytes() { return m_bytes; }
    // Bytes written so far (the checksum not included).
    size_t size() const { return m_bytes.size(); }
    ByteOrder byteOrder() const { return m_order; }

    // Fills in the body length and appends the checksum; returns the whole message.
    std::vector<uint8_t> finish();

private:
    void appendCredential(std::string_view text);

    std::vector<uint8_t> m_bytes;
    ByteOrder m_order;
    size_t m_bodyLengthAt = 0;
};

}  // namespace quenda
