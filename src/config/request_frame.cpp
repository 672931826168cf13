#include "config/request_frame.h"

#include <algorithm>
#include <cstdlib>

namespace quenda {

uint16_t randomTransactionId()
{
    return static_cast<uint16_t>(std::rand() % 64000 + 10);
}

RequestFrame::RequestFrame(MessageClass messageClass, const MacBytes& mac, std::string_view user,
                           std::string_view password, ByteOrder order)
    : m_order(order)
{
    m_bytes.reserve(1024);
    m_bytes.assign(kSignature.begin(), kSignature.end());
    m_bytes.push_back(static_cast<uint8_t>(messageClass));
    if (messageClass != MessageClass::ByAddress)
        m_bytes.insert(m_bytes.end(), mac.begin(), mac.end());
    if (messageClass == MessageClass::ByMac)
        m_bytes.push_back(kProtocolVersion2);
    appendCredential(user);
    appendCredential(password);
    m_bodyLengthAt = m_bytes.size();
    m_bytes.insert(m_bytes.end(), 2, 0);
}

// A length byte and the text; a text longer than a length byte can say is cut, so the
// fields after it stay where the device looks for them.
void RequestFrame::appendCredential(std::string_view text)
{
    const std::string_view kept = text.substr(0, std::min(text.size(), kMaxCredentialLength));
    m_bytes.push_back(static_cast<uint8_t>(kept.size()));
    m_bytes.insert(m_bytes.end(), kept.begin(), kept.end());
}

std::array<uint8_t, 2> RequestFrame::writeTransactionId(uint16_t id)
{
    std::array<uint8_t, 2> written{};
    writeU16(written.data(), id, m_order);
    m_bytes.insert(m_bytes.end(), written.begin(), written.end());
    return written;
}

std::vector<uint8_t> RequestFrame::finish()
{
    const auto bodyLength = static_cast<uint16_t>(m_bytes.size() - m_bodyLengthAt);
    writeU16(m_bytes.data() + m_bodyLengthAt, bodyLength, m_order);
    uint16_t sum = 0;
    for (uint8_t byte : m_bytes)
        sum = static_cast<uint16_t>(sum + byte);
    quenda::appendU16(m_bytes, sum, m_order);
    return std::move(m_bytes);
}

}  // namespace quenda
