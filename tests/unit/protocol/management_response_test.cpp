/*
 * Tests parsing of management responses from raw datagrams and the reading of their GET records.
 * Helpers build each datagram in order: a class block, the length-prefixed user and password, the
 * body length L in the chosen byte order, a two-byte transaction id and a response code, then the
 * body and a checksum. Configuration responses find their checksum where L ends, monitor responses
 * take the datagram's last two bytes, and the 0xFF and 0xC0 codes are taken without one. A
 * datagram cut short, with a bad L, or with a wrong signature or class gets a status other than
 * Ok. Records that run past L still parse and are left for GetRecordReader to flag.
 */
#include <gtest/gtest.h>

#include "protocol/get_record_reader.h"
#include "protocol/management_response.h"
#include "wire_bytes.h"

namespace quenda {
namespace {

using test::Bytes;
using test::concat;
using test::lengthPrefixed;
using test::u16Bytes;

const Bytes kClassDa{0x03, 0xA8, 0x16, 0xDA};
const Bytes kClassDbFront{0x03, 0xA8, 0x16, 0xDB, 1, 2, 3, 4, 5, 6, 0x02};
const Bytes kClassDdFront{0x03, 0xA8, 0x16, 0xDD, 1, 2, 3, 4, 5, 6};

// Front part of a response through its code: class block, credentials, L, id 0x1122, code.
Bytes front(const Bytes& classBlock, uint16_t bodyLength, uint8_t code, ByteOrder order)
{
    // The transaction id written here is always 0x11 0x22, which the first test reads back.
    return concat({classBlock, lengthPrefixed("admin"), lengthPrefixed("pw"), u16Bytes(bodyLength, order),
                   {0x11, 0x22}, {code}});
}

Bytes getResponse(const Bytes& records, ByteOrder order)
{
    // An L of 5 covers L's own two bytes, the two id bytes and the code; the records add their
    // size on top.
    return test::withChecksum(concat({front(kClassDa, static_cast<uint16_t>(5 + records.size()), 0xA2, order), records}),
                              order);
}

// Monitor responses: L counts 2 plus the text records, as the counter rule reads them.
Bytes monitorResponse(uint8_t code, uint8_t portByte, const std::vector<std::string>& texts, ByteOrder order)
{
    // Each text is written as a length byte and then its characters, so a text of n characters
    // uses n + 1 counter units, as the counter test below counts them.
    Bytes records;
    for (const auto& text : texts)
        records = concat({records, lengthPrefixed(text)});
    return test::withChecksum(
        concat({front(kClassDdFront, static_cast<uint16_t>(2 + records.size()), code, order), {portByte}, records}),
        order);
}

TEST(ManagementResponse, GetResponseRecordsInBothByteOrders)
{
    for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
        // The first byte of each record is its component count: 0x03 gives the id 2.1.5 and 0x02
        // gives 4.0. Each id is followed by a two-byte value length in the same byte order as L.
        const Bytes records = concat({{0x03, 0x02, 0x01, 0x05}, u16Bytes(2, order), {0xAB, 0xCD},
                                      {0x02, 0x04, 0x00}, u16Bytes(3, order), {'x', 'y', 'z'}});
        const auto result = parseManagementResponse(getResponse(records, order), order);
        ASSERT_EQ(result.status, ResponseParseStatus::Ok);
        const ManagementResponse& response = result.response;
        EXPECT_EQ(response.code, RespGet);
        EXPECT_EQ(response.user, "admin");
        EXPECT_EQ(response.password, "pw");
        EXPECT_EQ(response.transactionId, (std::array<uint8_t, 2>{0x11, 0x22}));
        // The records take 4 + 2 + 2 + 3 + 2 + 3 = 16 bytes, so L is 21.
        EXPECT_EQ(response.bodyLength, 5 + records.size());
        EXPECT_TRUE(response.checksum.verified);
        EXPECT_TRUE(response.checksum.matches());
        EXPECT_EQ(response.records, records);

        GetRecordReader reader(response.records, order);
        const auto first = reader.nextHead();
        ASSERT_TRUE(first);
        EXPECT_EQ(first->idText(), "2.1.5");
        EXPECT_FALSE(first->namesTable());
        EXPECT_EQ(first->valueLength, 2);
        const auto value = reader.takeValue(2);
        ASSERT_TRUE(value);
        EXPECT_EQ(Bytes(value->begin(), value->end()), (Bytes{0xAB, 0xCD}));
        const auto second = reader.nextHead();
        ASSERT_TRUE(second);
        EXPECT_EQ(second->idText(), "4.0");
        EXPECT_TRUE(second->namesTable());
        ASSERT_TRUE(reader.takeValue(3));
        // After both values are taken, the reader is at the end with no length error.
        EXPECT_FALSE(reader.hasMore());
        EXPECT_FALSE(reader.lengthError());
    }
}

TEST(ManagementResponse, ConfigurationChecksumFollowsTheBodyNotTheDatagramEnd)
{
    Bytes datagram = getResponse({0x01, 0x00, 0x00, 0x00}, ByteOrder::Little);
    datagram.push_back(0x00);  // a pad byte after the checksum
    auto result = parseManagementResponse(datagram, ByteOrder::Little);
    ASSERT_EQ(result.status, ResponseParseStatus::Ok);
    // The checksum still matches, so it is read where L ends and the pad byte is ignored.
    EXPECT_TRUE(result.response.checksum.matches());

    datagram[datagram.size() - 2] ^= 0x10;  // high byte of the checksum
    result = parseManagementResponse(datagram, ByteOrder::Little);
    ASSERT_EQ(result.status, ResponseParseStatus::Ok);
    EXPECT_FALSE(result.response.checksum.matches());
    // Only the received value changes and the computed one stays, so the two differ by exactly
    // 0x1000; L here is 5 + 4 = 9, which read big-endian as 09 00 becomes 2304.
    EXPECT_EQ(result.response.checksum.received, result.response.checksum.computed ^ 0x1000);

    // Read in the other byte order, L = 09 00 claims far more bytes than arrived.
    EXPECT_EQ(parseManagementResponse(getResponse({0x01, 0x00, 0x00, 0x00}, ByteOrder::Little), ByteOrder::Big).status,
              ResponseParseStatus::Truncated);
}

TEST(ManagementResponse, SetRebootAndRefusalCodes)
{
    // Code 0xB2 comes with the kClassDbFront block, whose six bytes 1 to 6 are read back as the
    // device MAC.
    const auto set = parseManagementResponse(test::withChecksum(front(kClassDbFront, 5, 0xB2, ByteOrder::Big), ByteOrder::Big),
                                             ByteOrder::Big);
    ASSERT_EQ(set.status, ResponseParseStatus::Ok);
    EXPECT_EQ(set.response.code, RespSet);
    EXPECT_EQ(set.response.messageClass, MessageClass::ByMac);
    EXPECT_EQ(set.response.mac, (MacBytes{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(set.response.checksum.verified);
    EXPECT_TRUE(set.response.checksum.matches());

    // Reboot and refusal responses are acted on without a checksum.
    for (const uint8_t code : {uint8_t{0xFF}, uint8_t{0xC0}}) {
        // No checksum is appended, yet the parse is Ok with verified false.
        const auto result = parseManagementResponse(front(kClassDa, 5, code, ByteOrder::Little), ByteOrder::Little);
        ASSERT_EQ(result.status, ResponseParseStatus::Ok);
        EXPECT_EQ(result.response.code, code);
        EXPECT_FALSE(result.response.checksum.verified);
    }
}

TEST(ManagementResponse, RecordsRunningPastTheBodyAreALengthError)
{
    struct Case {
        const char* what;
        Bytes records;
    };
    // Each record needs more bytes than L holds: a value length of 9 with one byte present, five
    // components with two present, and a value length cut after its first byte. The response
    // itself still parses, and only the reader flags the error.
    const Case cases[] = {
        {"value length past L", {0x01, 0x07, 0x09, 0x00, 0xAA}},
        {"components past L", {0x05, 0x01, 0x02}},
        {"value length bytes missing", {0x01, 0x07, 0x09}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = parseManagementResponse(getResponse(c.records, ByteOrder::Little), ByteOrder::Little);
        ASSERT_EQ(result.status, ResponseParseStatus::Ok);
        GetRecordReader reader(result.response.records, ByteOrder::Little);
        EXPECT_FALSE(reader.nextHead());
        EXPECT_TRUE(reader.lengthError());
    }

    // A table value whose definition sizes ask for more bytes than arrived.
    const Bytes records{0x01, 0x00, 0x02, 0x00, 0xAA, 0xBB};
    const auto result = parseManagementResponse(getResponse(records, ByteOrder::Little), ByteOrder::Little);
    GetRecordReader reader(result.response.records, ByteOrder::Little);
    ASSERT_TRUE(reader.nextHead());
    // Only AA BB remain for the value. Asking for four bytes fails, sets the length error and
    // stops any further heads.
    EXPECT_EQ(reader.valueBytesAvailable().size(), 2u);
    EXPECT_FALSE(reader.takeValue(4));
    EXPECT_TRUE(reader.lengthError());
    EXPECT_FALSE(reader.nextHead());
}

TEST(ManagementResponse, BodyLengthMustCoverItsOwnFieldsAndArrive)
{
    // L below 5 cannot hold its own length, id and code.
    const auto small = parseManagementResponse(test::withChecksum(front(kClassDa, 4, 0xA2, ByteOrder::Little), ByteOrder::Little),
                                               ByteOrder::Little);
    EXPECT_EQ(small.status, ResponseParseStatus::Malformed);
    // L larger than what arrived: the checksum is not there.
    const auto large = parseManagementResponse(test::withChecksum(front(kClassDa, 40, 0xA2, ByteOrder::Little), ByteOrder::Little),
                                               ByteOrder::Little);
    EXPECT_EQ(large.status, ResponseParseStatus::Truncated);
}

TEST(ManagementResponse, PortListNamesByTheCounterRule)
{
    // The three texts use 5 + 5 + 3 = 13 units, so L is 15.
    const auto result =
        parseManagementResponse(monitorResponse(0xD5, 4, {"Mode", "Baud", "Tx"}, ByteOrder::Big), ByteOrder::Big);
    ASSERT_EQ(result.status, ResponseParseStatus::Ok);
    EXPECT_EQ(result.response.code, RespPortList);
    EXPECT_EQ(result.response.portByte, 4);
    EXPECT_EQ(result.response.texts, (std::vector<std::string>{"Mode", "Baud", "Tx"}));
    EXPECT_TRUE(result.response.checksum.matches());
}

TEST(ManagementResponse, PortStatusTextsAndEmptyTexts)
{
    // An empty text still uses one unit and stays in texts as an empty string.
    const auto result = parseManagementResponse(monitorResponse(0xD7, 3, {"RS232", "", "9600"}, ByteOrder::Little),
                                                 ByteOrder::Little);
    ASSERT_EQ(result.status, ResponseParseStatus::Ok);
    EXPECT_EQ(result.response.portByte, 3);
    EXPECT_EQ(result.response.texts, (std::vector<std::string>{"RS232", "", "9600"}));
}

TEST(ManagementResponse, BodyLengthTwoCarriesNoNames)
{
    // Whatever follows the port byte, L = 2 means no records.
    Bytes datagram = concat({front(kClassDdFront, 2, 0xD5, ByteOrder::Little), {8}, lengthPrefixed("ignored")});
    // The checksum goes after the unread text, and the parse is still Ok.
    const auto result = parseManagementResponse(test::withChecksum(datagram, ByteOrder::Little), ByteOrder::Little);
    ASSERT_EQ(result.status, ResponseParseStatus::Ok);
    EXPECT_EQ(result.response.portByte, 8);
    EXPECT_TRUE(result.response.texts.empty());
}

TEST(ManagementResponse, MonitorCounterThatMissesTwoIsMalformed)
{
    struct Case {
        const char* what;
        uint16_t bodyLength;
    };
    // Records "ab" and "cde" use 3 + 4 = 7 counter units; L = 9 is exact.
    const Case cases[] = {
        {"counter passes 2", 8},
        {"records run into the checksum", 12},
        {"L below 2", 1},
        {"L zero", 0},
    };
    // Counting down from L by each record's units must land exactly on 2, as in 9 − 3 − 4 = 2. L =
    // 8 ends at 1. L = 12 leaves 5, so a further record would be read from the checksum. An L of 1
    // or 0 is below 2 from the start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes datagram = test::withChecksum(
            concat({front(kClassDdFront, c.bodyLength, 0xD7, ByteOrder::Little), {1}, lengthPrefixed("ab"), lengthPrefixed("cde")}),
            ByteOrder::Little);
        EXPECT_EQ(parseManagementResponse(datagram, ByteOrder::Little).status, ResponseParseStatus::Malformed);
    }
}

TEST(ManagementResponse, MonitorChecksumIsTheLastTwoBytes)
{
    Bytes datagram = monitorResponse(0xD5, 2, {"A"}, ByteOrder::Little);
    // Flipping the final byte is enough to break the match.
    datagram.back() ^= 0xFF;
    const auto result = parseManagementResponse(datagram, ByteOrder::Little);
    ASSERT_EQ(result.status, ResponseParseStatus::Ok);
    EXPECT_FALSE(result.response.checksum.matches());
}

TEST(ManagementResponse, EveryShortenedDatagramIsDroppedWithoutReadingPastIt)
{
    const Bytes datagrams[] = {
        getResponse({0x01, 0x00, 0x01, 0x00, 0x09}, ByteOrder::Little),
        test::withChecksum(front(kClassDbFront, 5, 0xB2, ByteOrder::Big), ByteOrder::Big),
        front(kClassDa, 5, 0xC0, ByteOrder::Little),
        monitorResponse(0xD5, 2, {"A", "BC"}, ByteOrder::Little),
    };
    for (const Bytes& full : datagrams) {
        // Every prefix from 4 bytes up to one short of the whole datagram must be refused. Each is
        // parsed as little-endian, since only a status other than Ok is checked.
        for (size_t size = 4; size < full.size(); ++size) {
            SCOPED_TRACE(size);
            // The static_cast gives the iterator arithmetic a signed offset.
            const Bytes prefix(full.begin(), full.begin() + static_cast<long>(size));
            EXPECT_NE(parseManagementResponse(prefix, ByteOrder::Little).status, ResponseParseStatus::Ok);
        }
    }
}

TEST(ManagementResponse, WrongSignatureOrClassIsNotAResponse)
{
    Bytes wrongClass = front(kClassDa, 5, 0xC0, ByteOrder::Little);
    // Changing the fourth byte, or the first byte below, turns a datagram that would otherwise
    // parse into one that is not a response at all.
    wrongClass[3] = 0xDC;
    Bytes wrongSignature = front(kClassDa, 5, 0xC0, ByteOrder::Little);
    wrongSignature[0] = 0x04;
    // A two-byte start also counts as not a response, rather than as truncated.
    for (const Bytes& datagram : {wrongClass, wrongSignature, Bytes{0x03, 0xA8}}) {
        EXPECT_EQ(parseManagementResponse(datagram, ByteOrder::Little).status, ResponseParseStatus::NotManagementResponse);
    }
}

}  // namespace
}  // namespace quenda
