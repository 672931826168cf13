/*
 * Checks the ICMP echo helpers. buildEchoRequest must lay out the type, the code, the identifier
 * and sequence low byte first, an eight-byte stamp and a 32-byte pattern, and internetChecksum
 * must sum the result to zero. isOurEchoReply must accept only an echo reply that carries the
 * expected identifier and sequence, and, when an IPv4 header leads, comes from the expected source
 * under the ICMP protocol. ipPacket wraps the same ICMP bytes in a bare IPv4 header, so each case
 * is tried with and without one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "diagnosis/echo_packet.h"

namespace quenda {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(EchoPacket, RequestLayoutAndChecksum)
{
    const auto packet = buildEchoRequest(0x0102, 0x0304, 0x0A0B0C0D);
    EXPECT_EQ(packet[0], 8);
    EXPECT_EQ(packet[1], 0);
    EXPECT_EQ(packet[4], 0x02) << "identifier low byte first";
    EXPECT_EQ(packet[5], 0x01);
    EXPECT_EQ(packet[6], 0x04) << "sequence low byte first";
    EXPECT_EQ(packet[7], 0x03);
    // The third argument lands in the second four bytes of the stamp, low byte first, after four
    // zero bytes.
    EXPECT_EQ((Bytes{packet.begin() + 8, packet.begin() + 16}), (Bytes{0, 0, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A}));
    for (size_t i = 16; i < 48; ++i)
        EXPECT_EQ(packet[i], 0x20 + (i - 16));
    // A packet with a correct checksum sums to zero.
    EXPECT_EQ(internetChecksum(packet), (std::array<uint8_t, 2>{0, 0}));
    // RFC 1071's example: 00 01 f2 03 f4 f5 f6 f7 sums to ddf2, checksum 220d.
    EXPECT_EQ(internetChecksum(Bytes{0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7}), (std::array<uint8_t, 2>{0x22, 0x0D}));
    // An odd trailing byte is taken as the high half of a zero-padded word: 0x0100 complemented is
    // 0xFEFF.
    EXPECT_EQ(internetChecksum(Bytes{0x01}), (std::array<uint8_t, 2>{0xFE, 0xFF}));
}

// Only the version/length byte, the protocol at offset 9 and the source at offset 12 are filled;
// every other header byte stays zero.
Bytes ipPacket(uint8_t protocol, std::array<uint8_t, 4> source, Bytes icmp, uint8_t headerWords = 5)
{
    Bytes packet(headerWords * 4u, 0);
    // The high nibble 4 marks IPv4 and the low nibble is the header length in 32-bit words, so
    // headerWords 6 gives a 24-byte header with options.
    packet[0] = static_cast<uint8_t>(0x40 | headerWords);
    packet[9] = protocol;
    std::copy(source.begin(), source.end(), packet.begin() + 12);
    packet.insert(packet.end(), icmp.begin(), icmp.end());
    return packet;
}

TEST(EchoPacket, OnlyAnEchoReplyToOurRequestCounts)
{
    const EchoExpectation expected{{0x07, 0x00}, {0x09, 0x00}, {127, 0, 5, 1}};
    // Type 0 code 0 is an echo reply; the checksum bytes 0xAA 0xBB are arbitrary yet the reply
    // counts, and identifier and sequence are matched as raw bytes.
    const Bytes reply{0, 0, 0xAA, 0xBB, 0x07, 0x00, 0x09, 0x00, 1, 2, 3};
    EXPECT_TRUE(isOurEchoReply(reply, false, expected));
    EXPECT_TRUE(isOurEchoReply(ipPacket(1, {127, 0, 5, 1}, reply), true, expected));
    EXPECT_TRUE(isOurEchoReply(ipPacket(1, {127, 0, 5, 1}, reply, 6), true, expected)) << "IP options";

    Bytes ownRequest = reply;
    ownRequest[0] = 8;  // our own request, looped back on the local interface
    Bytes otherIdentifier = reply;
    otherIdentifier[4] = 0x08;
    Bytes otherSequence = reply;
    otherSequence[7] = 0x01;
    Bytes unreachable = reply;
    unreachable[0] = 3;
    // The 7-byte slice stops inside the sequence field, and the empty packet has no ICMP header at
    // all.
    const Bytes cases[] = {ownRequest, otherIdentifier, otherSequence, unreachable, Bytes(reply.begin(), reply.begin() + 7), {}};
    for (const Bytes& icmp : cases) {
        EXPECT_FALSE(isOurEchoReply(icmp, false, expected));
        EXPECT_FALSE(isOurEchoReply(ipPacket(1, {127, 0, 5, 1}, icmp), true, expected));
    }
    EXPECT_FALSE(isOurEchoReply(ipPacket(1, {127, 0, 5, 2}, reply), true, expected)) << "from another host";
    EXPECT_FALSE(isOurEchoReply(ipPacket(17, {127, 0, 5, 1}, reply), true, expected)) << "not ICMP";
    // The raw reply starts with byte 0, which read as an IPv4 header gives neither version 4 nor a
    // usable length.
    EXPECT_FALSE(isOurEchoReply(reply, true, expected)) << "no IP header where one is due";
    Bytes shortHeader = ipPacket(1, {127, 0, 5, 1}, reply);
    // A header length of 15 words means 60 bytes, more than the 40 bytes kept, so the ICMP offset
    // falls outside the packet.
    shortHeader[0] = 0x4F;  // a 60-byte header in a shorter packet
    EXPECT_FALSE(isOurEchoReply(Bytes(shortHeader.begin(), shortHeader.begin() + 40), true, expected));
}

}  // namespace
}  // namespace quenda
