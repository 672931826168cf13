/*
 * Builds ICMP echo requests and recognises the matching replies. A request carries the identifier
 * and sequence low byte first, a four-byte tick and a run of filler bytes. The internet checksum
 * is computed over the whole packet while its checksum field is still zero. isOurEchoReply accepts
 * a datagram with or without an IPv4 header; it checks the header's length, protocol and source
 * address before comparing the ICMP type, code, identifier and sequence bytes with the
 * expectation.
 */
#include "diagnosis/echo_packet.h"

#include <algorithm>

namespace quenda {

namespace {

constexpr uint8_t kEchoReply = 0;
constexpr uint8_t kEchoRequest = 8;
constexpr uint8_t kProtocolIcmp = 1;
constexpr size_t kIcmpHeaderSize = 8;
constexpr size_t kMinIpHeaderSize = 20;

}  // namespace

std::array<uint8_t, 2> internetChecksum(std::span<const uint8_t> bytes)
{
    uint32_t sum = 0;
    // Bytes are summed as big-endian 16-bit words; an odd last byte counts as the high half of a
    // word padded with zero.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        sum += static_cast<uint32_t>(bytes[i]) << 8 | bytes[i + 1];
    if (bytes.size() % 2 != 0)
        sum += static_cast<uint32_t>(bytes.back()) << 8;
    // Carries are folded back until the sum fits in 16 bits: 0x1FFFE becomes 0xFFFF, whose
    // complement is 0.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    const auto folded = static_cast<uint16_t>(~sum);
    return {static_cast<uint8_t>(folded >> 8), static_cast<uint8_t>(folded)};
}

std::array<uint8_t, kEchoRequestSize> buildEchoRequest(uint16_t identifier, uint16_t sequence, uint32_t tick)
{
    std::array<uint8_t, kEchoRequestSize> packet{};
    packet[0] = kEchoRequest;
    // Low byte first: identifier 0x1234 gives bytes 0x34 then 0x12, the order isOurEchoReply
    // compares in.
    packet[4] = static_cast<uint8_t>(identifier);
    packet[5] = static_cast<uint8_t>(identifier >> 8);
    packet[6] = static_cast<uint8_t>(sequence);
    packet[7] = static_cast<uint8_t>(sequence >> 8);
    for (int i = 0; i < 4; ++i)
        packet[12 + i] = static_cast<uint8_t>(tick >> (8 * i));
    for (size_t i = 16; i < kEchoRequestSize; ++i)
        packet[i] = static_cast<uint8_t>(0x20 + (i - 16));
    // Bytes 2 and 3 are still zero here, as the checksum computation requires.
    const auto checksum = internetChecksum(packet);
    packet[2] = checksum[0];
    packet[3] = checksum[1];
    return packet;
}

bool isOurEchoReply(std::span<const uint8_t> datagram, bool withIpHeader, const EchoExpectation& expected)
{
    std::span<const uint8_t> icmp = datagram;
    if (withIpHeader) {
        // The high nibble of the first byte must be 4; the low nibble counts 32-bit words, so 0x45
        // gives a 20-byte header.
        if (datagram.size() < kMinIpHeaderSize || (datagram[0] >> 4) != 4)
            return false;
        const size_t headerSize = static_cast<size_t>(datagram[0] & 0x0F) * 4;
        // The source address at bytes 12 to 15 must equal the expected target, so replies from
        // other hosts are rejected.
        if (headerSize < kMinIpHeaderSize || headerSize > datagram.size() || datagram[9] != kProtocolIcmp ||
            !std::equal(expected.target.begin(), expected.target.end(), datagram.begin() + 12))
            return false;
        icmp = datagram.subspan(headerSize);
    }
    if (icmp.size() < kIcmpHeaderSize)
        return false;
    // Only type 0 with code 0 passes, so an echo request that comes back unchanged is not taken as
    // a reply.
    return icmp[0] == kEchoReply && icmp[1] == 0 && icmp[4] == expected.identifier[0] &&
           icmp[5] == expected.identifier[1] && icmp[6] == expected.sequence[0] && icmp[7] == expected.sequence[1];
}

}  // namespace quenda
