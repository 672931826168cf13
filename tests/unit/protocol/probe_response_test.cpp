/*
 * Feeds hand-built probe answers through parseProbeResponse and checks the status and the decoded
 * ProbeAnswer. Both builders write the 4-byte signature ending in the class byte, the 6-byte MAC,
 * some fixed fields and a length-prefixed name. withChecksum then appends the 16-bit byte sum in
 * the chosen order, so each test starts from a datagram with a correct checksum and then alters
 * single bytes. Class DA has no version byte and reads as protocol version 1, while class DB puts
 * the version byte right after the MAC.
 */
#include <gtest/gtest.h>

#include "protocol/probe_response.h"
#include "wire_bytes.h"

namespace quenda {
namespace {

using test::Bytes;
using test::concat;
using test::lengthPrefixed;

const Bytes kMac{0x00, 0x90, 0xE8, 0x01, 0x02, 0xFE};

// Offsets are: MAC at 4 to 9, product id at 10, firmware 3 and 12 at 11 and 12, and the name
// length at 13.
Bytes classDaResponse(uint8_t productId, std::string_view name, ByteOrder order)
{
    return test::withChecksum(concat({{0x03, 0xA8, 0x16, 0xDA}, kMac, {productId, 3, 12}, lengthPrefixed(name)}), order);
}

// The version byte sits at offset 10, so the product id moves to 11 and the name length to 14.
Bytes classDbResponse(uint8_t version, uint8_t productId, std::string_view name, ByteOrder order)
{
    return test::withChecksum(concat({{0x03, 0xA8, 0x16, 0xDB}, kMac, {version, productId, 2, 0}, lengthPrefixed(name)}),
                              order);
}

TEST(ProbeResponse, ReadsClassDaAnswer)
{
    const auto result = parseProbeResponse(classDaResponse(7, "Lab Rack 1", ByteOrder::Little));
    ASSERT_EQ(result.status, ProbeParseStatus::Ok);
    const ProbeAnswer& answer = result.answer;
    EXPECT_EQ(answer.macText(), "00:90:e8:01:02:fe");
    EXPECT_EQ(answer.protocolVersion, 1);
    EXPECT_EQ(answer.productIdText(), "07");
    EXPECT_EQ(answer.firmwareText(), "3.12");
    EXPECT_EQ(answer.protocolVersionText(), "1");
    EXPECT_EQ(answer.name, "Lab Rack 1");
    EXPECT_TRUE(answer.checksumMatches());
}

TEST(ProbeResponse, ReadsClassDbAnswerWithVersionByte)
{
    const auto result = parseProbeResponse(classDbResponse(2, 93, "gate", ByteOrder::Big));
    ASSERT_EQ(result.status, ProbeParseStatus::Ok);
    EXPECT_EQ(result.answer.messageClass, MessageClass::ByMac);
    EXPECT_EQ(result.answer.protocolVersion, 2);
    EXPECT_EQ(result.answer.productIdText(), "93");
    EXPECT_EQ(result.answer.firmwareText(), "2.0");
    EXPECT_EQ(result.answer.name, "gate");
    EXPECT_TRUE(result.answer.checksumMatches());
}

TEST(ProbeResponse, ChecksumByteOrderFollowsProductId)
{
    struct Case {
        uint8_t productId;
        ByteOrder written;
        bool matches;
    };
    // "a" makes the sum exceed 255, so both bytes of the checksum matter.
    for (const Case& c : {Case{49, ByteOrder::Little, true}, Case{49, ByteOrder::Big, false},
                          Case{50, ByteOrder::Big, true}, Case{50, ByteOrder::Little, false}}) {
        SCOPED_TRACE(int(c.productId));
        // With "a" the byte sum is 1206 = 0x04B6 for product id 49 and 0x04B7 for 50. Read in the
        // other order these become 0xB604 or 0xB704, so only the order the product id selects
        // matches.
        const auto result = parseProbeResponse(classDaResponse(c.productId, "a", c.written));
        ASSERT_EQ(result.status, ProbeParseStatus::Ok);
        EXPECT_EQ(result.answer.checksumMatches(), c.matches);
    }
}

TEST(ProbeResponse, WrongChecksumStillGivesTheAnswer)
{
    Bytes datagram = classDaResponse(7, "x", ByteOrder::Little);
    // Rebuilds the checksum from the last two bytes, low byte first as written. Flipping a bit of
    // the high byte then changes only the stored value, not the sum the parser computes.
    const uint16_t good = static_cast<uint16_t>(datagram[datagram.size() - 2] | datagram.back() << 8);
    datagram.back() ^= 0x01;
    const auto result = parseProbeResponse(datagram);
    ASSERT_EQ(result.status, ProbeParseStatus::Ok);
    EXPECT_FALSE(result.answer.checksumMatches());
    EXPECT_EQ(result.answer.computedChecksum, good);
    EXPECT_EQ(result.answer.name, "x");
}

TEST(ProbeResponse, EveryShortenedDatagramIsDroppedWithoutReadingPastIt)
{
    for (const Bytes& full : {classDaResponse(7, "abc", ByteOrder::Little), classDbResponse(2, 60, "", ByteOrder::Big)}) {
        // Covers every strict prefix, down to one missing checksum byte. Under 4 bytes the
        // signature is incomplete; from 4 bytes on it is whole but some later field is cut.
        for (size_t size = 0; size < full.size(); ++size) {
            SCOPED_TRACE(size);
            // A copy of exactly the bytes that arrived, so a sanitizer sees any overrun.
            const Bytes prefix(full.begin(), full.begin() + static_cast<long>(size));
            const auto status = parseProbeResponse(prefix).status;
            EXPECT_EQ(status, size < 4 ? ProbeParseStatus::NotProbeResponse : ProbeParseStatus::Truncated);
        }
    }
}

TEST(ProbeResponse, NameLengthPastTheDatagramIsTruncated)
{
    Bytes datagram = classDaResponse(7, "abc", ByteOrder::Little);
    // The value 200 asks for far more than the 3 name bytes and 2 checksum bytes that follow.
    datagram[13] = 200;  // the name length byte
    EXPECT_EQ(parseProbeResponse(datagram).status, ProbeParseStatus::Truncated);
}

TEST(ProbeResponse, LongNameAndTrailingBytesAreRead)
{
    const std::string longName(200, 'n');
    Bytes datagram = classDaResponse(60, longName, ByteOrder::Big);
    // A byte after the checksum is accepted and the checksum still matches, and a 200-byte name
    // still fits its one-byte length.
    datagram.push_back(0x00);
    const auto result = parseProbeResponse(datagram);
    ASSERT_EQ(result.status, ProbeParseStatus::Ok);
    EXPECT_EQ(result.answer.name, longName);
    EXPECT_TRUE(result.answer.checksumMatches());
}

TEST(ProbeResponse, OtherDatagramsAreNotProbeResponses)
{
    Bytes wrongSignature = classDaResponse(7, "a", ByteOrder::Little);
    wrongSignature[1] = 0xA9;
    Bytes monitorClass = classDaResponse(7, "a", ByteOrder::Little);
    monitorClass[3] = 0xDD;
    // The cases are a changed signature byte, the monitor class DD, an empty datagram and a
    // signature missing its class byte.
    for (const Bytes& datagram : {wrongSignature, monitorClass, Bytes{}, Bytes{0x03, 0xA8, 0x16}}) {
        EXPECT_EQ(parseProbeResponse(datagram).status, ProbeParseStatus::NotProbeResponse);
    }
}

TEST(ProbeResponse, ListNameRules)
{
    // An empty name gets a fixed placeholder, and spaces, tabs, CR and LF each become one
    // underscore.
    EXPECT_EQ(probeListName(""), "anonymous device");
    EXPECT_EQ(probeListName("Lab Rack 1"), "Lab_Rack_1");
    EXPECT_EQ(probeListName(" a\tb\r\n"), "_a_b__");
    EXPECT_EQ(probeListName("plain"), "plain");
}

}  // namespace
}  // namespace quenda
