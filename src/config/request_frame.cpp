#include "config/request_frame.h"

#include <cstdlib>

#include "protocol/management_request.h"

namespace quenda {

namespace {

std::string keptCredential(std::string_view text)
{
    return std::string(text.substr(0, std::min(text.size(), RequestFrame::kMaxCredentialLength)));
}

}  // namespace

uint16_t randomTransactionId()
{
    return static_cast<uint16_t>(std::rand() % 64000 + 10);
}

RequestFrame::RequestFrame(MessageClass messageClass, const MacBytes& mac, std::string_view user,
                           std::string_view password, ByteOrder order)
    : m_header{messageClass, mac, keptCredential(user), keptCredential(password), order}
{
    m_data.reserve(1024);
}

std::array<uint8_t, 2> RequestFrame::writeTransactionId(uint16_t id)
{
    m_transactionId = id;
    std::array<uint8_t, 2> written{};
    writeU16(written.data(), id, m_header.order);
    return written;
}

size_t RequestFrame::size() const
{
    // signature and class, MAC (and version byte), two length-prefixed credentials, body
    // length, transaction id, command, data
    size_t header = 4;
    if (m_header.messageClass != MessageClass::ByIp)
        header += 6;
    if (m_header.messageClass == MessageClass::ByMac)
        header += 1;
    return header + 2 + m_header.user.size() + m_header.password.size() + 2 + 2 + 1 + m_data.size();
}

std::vector<uint8_t> RequestFrame::finish() const
{
    auto request = frameRequest(m_header, m_transactionId, m_command, m_data);
    return request ? std::move(request->bytes) : std::vector<uint8_t>{};
}

}  // namespace quenda
