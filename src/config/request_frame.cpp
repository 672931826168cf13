/*
 * Holds one management request's header, transaction id, command and data while a builder fills
 * it. It works out the message size for the builders' cut-off checks and passes the parts to
 * frameRequest when finished. Credentials are cut to 255 bytes on construction, so each fits its
 * length byte.
 */
#include "config/request_frame.h"

#include "protocol/management_request.h"

namespace quenda {

namespace {

void keepLengthByte(std::string& text)
{
    if (text.size() > RequestFrame::kMaxCredentialLength)
        text.resize(RequestFrame::kMaxCredentialLength);
}

}  // namespace

RequestFrame::RequestFrame(RequestHeader header) : m_header(std::move(header))
{
    keepLengthByte(m_header.user);
    keepLengthByte(m_header.password);
    // Reserving room up front avoids regrowth while records are appended.
    m_data.reserve(1024);
}

std::array<uint8_t, 2> RequestFrame::writeTransactionId(uint16_t id)
{
    m_transactionId = id;
    std::array<uint8_t, 2> written{};
    // The bytes follow the header's order: with big-endian order, id 0x1234 gives 12 34.
    writeU16(written.data(), id, m_header.order);
    return written;
}

size_t RequestFrame::size() const
{
    // signature and class, MAC (and version byte), two length-prefixed credentials, body
    // length, transaction id, command, data
    size_t header = 4;
    // A request by IP carries no MAC; other classes add six bytes, and ByMac adds a version byte
    // too.
    if (m_header.messageClass != MessageClass::ByIp)
        header += 6;
    if (m_header.messageClass == MessageClass::ByMac)
        header += 1;
    // The two credential length bytes, body length, transaction id and command follow. For
    // example, ByMac with user "admin", an empty password and 10 data bytes gives 4 + 6 + 1 + 2 +
    // 5 + 2 + 2 + 1 + 10 = 33.
    return header + 2 + m_header.user.size() + m_header.password.size() + 2 + 2 + 1 + m_data.size();
}

std::vector<uint8_t> RequestFrame::finish() const
{
    auto request = frameRequest(m_header, m_transactionId, m_command, m_data);
    // When frameRequest yields nothing, the result is an empty vector.
    return request ? std::move(request->bytes) : std::vector<uint8_t>{};
}

}  // namespace quenda
