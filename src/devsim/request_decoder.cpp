#include "devsim/request_decoder.h"

#include <algorithm>

#include "devsim/device_wire.h"

namespace quenda::devsim {

namespace {

constexpr uint8_t kSignature[3] = {0x03, 0xA8, 0x16};
constexpr uint8_t kClassIp = 0xDA;
constexpr uint8_t kClassMac = 0xDB;
constexpr uint8_t kClassMonitor = 0xDD;

DecodeOutcome malformed(std::string problem)
{
    return DecodeOutcome{std::nullopt, std::move(problem)};
}

// Cursor over the datagram; reports whether each read fitted.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> data) : m_data(data) {}
    size_t position() const { return m_position; }
    bool has(size_t count) const { return m_data.size() - m_position >= count; }
    uint8_t byte() { return m_data[m_position++]; }
    std::span<const uint8_t> take(size_t count)
    {
        const auto part = m_data.subspan(m_position, count);
        m_position += count;
        return part;
    }

private:
    std::span<const uint8_t> m_data;
    size_t m_position = 0;
};

bool readText(Cursor& cursor, std::string& text)
{
    if (!cursor.has(1))
        return false;
    const uint8_t length = cursor.byte();
    if (!cursor.has(length))
        return false;
    const auto bytes = cursor.take(length);
    text.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace

std::optional<std::array<uint8_t, 6>> RequestDecoder::addressedMac(std::span<const uint8_t> datagram)
{
    if (datagram.size() < 10 || (datagram[3] != kClassMac && datagram[3] != kClassMonitor))
        return std::nullopt;
    std::array<uint8_t, 6> mac{};
    std::copy(datagram.begin() + 4, datagram.begin() + 10, mac.begin());
    return mac;
}

DecodeOutcome RequestDecoder::decode(std::span<const uint8_t> datagram) const
{
    if (datagram.size() < 4)
        return malformed("only " + std::to_string(datagram.size()) + " bytes");
    if (!std::equal(kSignature, kSignature + 3, datagram.begin()))
        return malformed("wrong signature");
    DecodedRequest request;
    request.classByte = datagram[3];
    if (request.classByte != kClassIp && request.classByte != kClassMac && request.classByte != kClassMonitor)
        return malformed("unknown class byte " + std::to_string(request.classByte));
    if (datagram.size() == 4) {
        if (request.classByte != kClassIp)
            return malformed("a probe must use class 0xDA");
        return DecodeOutcome{request, {}};
    }

    request.kind = DecodedRequest::Kind::Management;
    Cursor cursor(datagram);
    cursor.take(4);
    if (request.classByte != kClassIp) {
        if (!cursor.has(6))
            return malformed("ends inside the MAC address");
        const auto mac = cursor.take(6);
        std::copy(mac.begin(), mac.end(), request.mac.begin());
    }
    if (request.classByte == kClassMac && (!cursor.has(1) || cursor.byte() != 0x02))
        return malformed("class 0xDB without the protocol version byte 0x02");
    if (!readText(cursor, request.user))
        return malformed("ends inside the user name");
    if (!readText(cursor, request.password))
        return malformed("ends inside the password");

    const size_t bodyStart = cursor.position();
    if (!cursor.has(5))
        return malformed("ends before the command code");
    const auto front = cursor.take(5);
    request.bodyLength = get16(front.data(), m_highByteFirst);
    request.transactionId = {front[2], front[3]};
    request.command = front[4];
    if (request.bodyLength < 5)
        return malformed("body length " + std::to_string(request.bodyLength) + " is below 5");
    const size_t checksumAt = bodyStart + request.bodyLength;
    if (datagram.size() < checksumAt + 2)
        return malformed("body length " + std::to_string(request.bodyLength) + " runs past the datagram");
    const auto data = datagram.subspan(cursor.position(), checksumAt - cursor.position());
    request.commandData.assign(data.begin(), data.end());

    const uint16_t expected = sum16(datagram.data(), checksumAt);
    const uint16_t received = get16(datagram.data() + checksumAt, m_highByteFirst);
    if (expected != received)
        return malformed("checksum " + std::to_string(received) + ", expected " + std::to_string(expected));
    const size_t trailing = datagram.size() - checksumAt - 2;
    if (trailing > 1 || (trailing == 1 && datagram.back() != 0x00))
        return malformed(std::to_string(trailing) + " unexpected bytes after the checksum");
    request.padded = trailing == 1;
    return DecodeOutcome{request, {}};
}

}  // namespace quenda::devsim
