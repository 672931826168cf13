#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace quenda {

constexpr size_t kEchoRequestSize = 48;

// RFC 1071 Internet checksum of the bytes, as stored in a packet (the first byte of the
// result first).
std::array<uint8_t, 2> internetChecksum(std::span<const uint8_t> bytes);

// The 48-byte ICMP echo request: type 8, code 0, checksum, identifier and sequence number
// low byte first, four zero bytes, the tick count low byte first and the bytes 0x20..0x3F.
std::array<uint8_t, kEchoRequestSize> buildEchoRequest(uint16_t identifier, uint16_t sequence, uint32_t tick);

// What a reply must carry to answer our request: the identifier and sequence bytes exactly
// as they stand in the request on the wire, and the address it was sent to (network order
// bytes).
struct EchoExpectation {
    std::array<uint8_t, 2> identifier{};
    std::array<uint8_t, 2> sequence{};
    std::array<uint8_t, 4> target{};
};

// True when the datagram is an echo reply (type 0, code 0) with our identifier and sequence.
// withIpHeader: the datagram starts with the IPv4 header (a raw socket), which must then be
// an ICMP packet from the target; otherwise the datagram is the ICMP message alone.
bool isOurEchoReply(std::span<const uint8_t> datagram, bool withIpHeader, const EchoExpectation& expected);

}  // namespace quenda
