/*
 * Tests parseLocationReport, which expects four fixed leading bytes followed by records of type
 * byte, length byte and value. It fills the name, model, serial, MAC, IP and port texts, lists
 * unknown types, counts records of the wrong size and marks a report truncated when a record runs
 * past the end, keeping the fields read before it. Without the leading bytes it returns no report
 * at all. modifiedTimeText, which formats a std::tm, is tested here too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "locator/location_report.h"

namespace quenda {
namespace {

using Bytes = std::vector<uint8_t>;

const Bytes kSignature{0xF1, 0xAA, 0xAA, 0xBC};

// Appending raw records after the leading bytes lets tests place any type, length and value,
// including malformed ones.
Bytes report(std::initializer_list<Bytes> records)
{
    Bytes bytes = kSignature;
    for (const Bytes& record : records)
        bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}

// The length byte is the text size cast to uint8_t, which wraps for texts over 255 bytes, so tests
// keep names shorter.
Bytes textRecord(uint8_t type, std::string_view text)
{
    Bytes record(2 + text.size());
    record[0] = type;
    record[1] = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), record.begin() + 2);
    return record;
}

// Type 4, length 6: the six bytes read back as the lowercase colon form "00:90:e8:0a:bc:ff"; type
// 5, length 4 reads as dotted decimal.
const Bytes kMacRecord{0x04, 0x06, 0x00, 0x90, 0xE8, 0x0A, 0xBC, 0xFF};
const Bytes kIpRecord{0x05, 0x04, 192, 168, 0, 17};

TEST(LocationReport, ReadsEveryRecordType)
{
    const auto parsed = parseLocationReport(report({textRecord(1, "North Gate"), textRecord(2, "Ostrin"),
                                                    textRecord(3, "SN0ABCFF"), kMacRecord, kIpRecord,
                                                    {0x06, 0x04, 0x0F, 0xA1, 0x0F, 0xA2}}));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->deviceName, "North Gate");
    EXPECT_EQ(parsed->modelName, "Ostrin");
    EXPECT_EQ(parsed->serialNumber, "SN0ABCFF");
    EXPECT_EQ(parsed->mac, "00:90:e8:0a:bc:ff");
    EXPECT_EQ(parsed->ip, "192.168.0.17");
    // Port values are two bytes each: 0x0FA1 is 4001 and 0x0FA2 is 4002.
    EXPECT_EQ(parsed->ports, (std::vector<std::string>{"4001", "4002"}));
    EXPECT_TRUE(parsed->unknownTypes.empty());
    EXPECT_FALSE(parsed->truncated);
    EXPECT_EQ(parsed->malformedRecords, 0u);
}

TEST(LocationReport, PortValuesAreHighByteFirstAndZeroIsDisable)
{
    const auto parsed = parseLocationReport(report({{0x06, 0x04, 0x1B, 0x59, 0x00, 0x00}}));
    ASSERT_TRUE(parsed);
    // 0x1B59 is 27 * 256 + 89 = 7001, and a zero value gives "Disable".
    EXPECT_EQ(parsed->ports, (std::vector<std::string>{"7001", "Disable"}));
}

TEST(LocationReport, OnlyAMacGivesEmptyOtherFields)
{
    const auto parsed = parseLocationReport(report({kMacRecord}));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->mac, "00:90:e8:0a:bc:ff");
    EXPECT_EQ(parsed->deviceName, "");
    EXPECT_EQ(parsed->modelName, "");
    EXPECT_EQ(parsed->serialNumber, "");
    EXPECT_EQ(parsed->ip, "");
    EXPECT_TRUE(parsed->ports.empty());
}

TEST(LocationReport, TheSignatureAloneIsAnEmptyReportAndAnythingElseIsNone)
{
    // Exactly the leading bytes and nothing more is a report with empty fields, not a missing one.
    const auto empty = parseLocationReport(kSignature);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->mac, "");
    EXPECT_FALSE(empty->truncated);

    EXPECT_FALSE(parseLocationReport(Bytes{}));
    EXPECT_FALSE(parseLocationReport(Bytes{0xF1, 0xAA, 0xAA}));
    // A single changed leading byte rejects the whole input even with a valid MAC record after it,
    // as do empty input, three bytes, and other bytes in place of the signature.
    EXPECT_FALSE(parseLocationReport(Bytes{0xF1, 0xAA, 0xAA, 0xBD, 0x04, 0x06, 0, 0, 0, 0, 0, 1}));
    EXPECT_FALSE(parseLocationReport(Bytes{0x03, 0xA8, 0x16, 0xDA}));
}

TEST(LocationReport, UnknownTypesAreListedAndTheWalkGoesOn)
{
    // Types 0, 7 and 0xFF are unknown and listed in the order met; their length byte still skips
    // their value, zero-length included, so the name and MAC after them are read.
    const auto parsed =
        parseLocationReport(report({{0x00, 0x01, 0x55}, textRecord(1, "kiln"), {0x07, 0x00}, {0xFF, 0x02, 1, 2}, kMacRecord}));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->unknownTypes, (std::vector<uint8_t>{0x00, 0x07, 0xFF}));
    EXPECT_EQ(parsed->deviceName, "kiln");
    EXPECT_EQ(parsed->mac, "00:90:e8:0a:bc:ff");
}

TEST(LocationReport, ARecordRunningPastTheEndStopsTheWalkBeforeIt)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Each case has a good name record and then a record that runs past the end: the walk keeps
    // the name, sets truncated, and fills nothing from the bad record.
    const Case cases[] = {
        {"value cut short", report({textRecord(1, "kiln"), {0x04, 0x06, 0x00, 0x90, 0xE8}})},
        {"length byte missing", report({textRecord(1, "kiln"), {0x04}})},
        {"length 255 of 3 bytes", report({textRecord(1, "kiln"), {0x03, 0xFF, 'a', 'b', 'c'}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto parsed = parseLocationReport(c.bytes);
        ASSERT_TRUE(parsed);
        EXPECT_TRUE(parsed->truncated);
        EXPECT_EQ(parsed->deviceName, "kiln");
        EXPECT_EQ(parsed->mac, "");
        EXPECT_EQ(parsed->serialNumber, "");
    }
}

// The 120-byte name alone pushes the report past 100 bytes, and every record is still read.
TEST(LocationReport, AReportLongerThanAHundredBytesIsReadToItsEnd)
{
    const std::string longName(120, 'n');
    const auto parsed = parseLocationReport(report({textRecord(1, longName), kMacRecord, kIpRecord}));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->deviceName, longName);
    EXPECT_EQ(parsed->mac, "00:90:e8:0a:bc:ff");
    EXPECT_EQ(parsed->ip, "192.168.0.17");
    EXPECT_FALSE(parsed->truncated);
}

TEST(LocationReport, AddressesOfTheWrongLengthFillNothing)
{
    // A five-byte MAC and a six-byte IP fill nothing and are counted in malformedRecords, yet the
    // serial after them is read, so the walk goes on past them.
    const auto parsed = parseLocationReport(
        report({{0x04, 0x05, 1, 2, 3, 4, 5}, {0x05, 0x06, 10, 0, 0, 1, 0, 0}, textRecord(3, "SN1")}));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->mac, "");
    EXPECT_EQ(parsed->ip, "");
    EXPECT_EQ(parsed->malformedRecords, 2u);
    EXPECT_EQ(parsed->serialNumber, "SN1");
}

TEST(LocationReport, PortsBeyondTheEighthHaveNoColumnAndAnOddByteIsDropped)
{
    // Length 21 covers ten two-byte ports plus one odd byte: the first eight fill ports (0x1001 is
    // 4097), the other two are counted in extraPorts, the odd byte is dropped, and the MAC after
    // is still read.
    Bytes ports{0x06, 21};
    for (uint8_t i = 1; i <= 10; ++i) {
        ports.push_back(0x10);
        ports.push_back(i);
    }
    ports.push_back(0x77);
    const auto parsed = parseLocationReport(report({ports, kMacRecord}));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->ports, (std::vector<std::string>{"4097", "4098", "4099", "4100", "4101", "4102", "4103", "4104"}));
    EXPECT_EQ(parsed->extraPorts, 2u);
    EXPECT_EQ(parsed->mac, "00:90:e8:0a:bc:ff");
}

TEST(LocationReport, TextKeepsItsBytesAsSent)
{
    // An embedded NUL and a blank are kept, and a zero-length model record gives an empty model.
    const auto parsed = parseLocationReport(report({textRecord(1, std::string_view("a\0b c", 5)), textRecord(2, "")}));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->deviceName, std::string("a\0b c", 5));
    EXPECT_EQ(parsed->modelName, "");
}

TEST(ModifiedTime, IsTwentyFourCharactersWithABlankPaddedDay)
{
    // As in std::tm, months count from 0 and weekdays from Sunday, so 11 is Dec and 4 is Thu; a
    // day below 10 is padded with a blank and the time fields with zeros.
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 11;
    time.tm_mday = 6;
    time.tm_wday = 4;
    time.tm_hour = 19;
    time.tm_min = 30;
    time.tm_sec = 0;
    EXPECT_EQ(modifiedTimeText(time), "Thu Dec  6 19:30:00 2026");
    time.tm_mday = 17;
    time.tm_mon = 0;
    time.tm_wday = 0;
    time.tm_hour = 7;
    time.tm_min = 5;
    time.tm_sec = 9;
    EXPECT_EQ(modifiedTimeText(time), "Sun Jan 17 07:05:09 2026");
}

}  // namespace
}  // namespace quenda
