/*
 * Tests the text device list: parseDeviceList reads blank-separated tokens in groups of eight into
 * DeviceRow, filling the port count column itself from the product id, and formatDeviceList writes
 * each row back as one line. Tests cover line breaks, cutting of overlong tokens, rejection of
 * lines that break the groups, the 700-row limit with the unparsed rest of the text, and a status
 * taken from a credentials callback rather than from the row.
 */
#include <gtest/gtest.h>

#include "inventory/device_list_format.h"

namespace quenda {
namespace {

// Columns in order: name, IP, MAC, product id, firmware, protocol, port count, search type,
// status; the port count is computed the way the parser does it, so built and parsed rows compare
// equal.
DeviceRow makeRow(std::string name, std::string ip, std::string mac, std::string productId, std::string status)
{
    DeviceRow row;
    row.fields = {name, ip, mac, productId, "1.2", "2", portCountForProductId(productId), "probe", status};
    return row;
}

// A callback saying no row has credentials, so every status written is STATUS_EMPTY_ID.
const HasCredentials kNone = [](const DeviceRow&) { return false; };

TEST(DeviceListFormat, ReadsEightTokensAtATimeAcrossLineBreaks)
{
    const std::string oneLine = "dev1 10.0.0.1 00:01:02:0a:0b:0c 01 1.2 2 probe STATUS_CORRECT_ID\n";
    // The same eight tokens split over lines, with a blank line and a tab, give the same row: a
    // line break alone does not end a group.
    const std::string spread = "dev1 10.0.0.1 00:01:02:0a:0b:0c\n01 1.2\n\n2 probe\tSTATUS_CORRECT_ID";
    const auto a = parseDeviceList(oneLine);
    const auto b = parseDeviceList(spread);
    ASSERT_EQ(a.rows.size(), 1u);
    EXPECT_EQ(a.rows, b.rows);
    EXPECT_EQ(a.rows[0], makeRow("dev1", "10.0.0.1", "00:01:02:0a:0b:0c", "01", "STATUS_CORRECT_ID"));
}

TEST(DeviceListFormat, PortCountComesFromTheProductId)
{
    // Product ids 01, 02 and 03 give 4, 2 and 1 ports; 04 gives an empty count, and the search
    // type "Quick" is kept as given.
    const auto parsed = parseDeviceList("a 1 m1 01 1.0 2 probe S\nb 2 m2 02 1.0 2 probe S\n"
                                        "c 3 m3 03 1.0 2 probe S\nd 4 m4 04 1.0 2 Quick S\n");
    ASSERT_EQ(parsed.rows.size(), 4u);
    EXPECT_EQ(parsed.rows[0].field(ColPortCount), "4");
    EXPECT_EQ(parsed.rows[1].field(ColPortCount), "2");
    EXPECT_EQ(parsed.rows[2].field(ColPortCount), "1");
    EXPECT_EQ(parsed.rows[3].field(ColPortCount), "");
    EXPECT_EQ(parsed.rows[3].field(ColSearchType), "Quick");
}

TEST(DeviceListFormat, OverlongTokensAreCutAndTheGroupsStayAligned)
{
    // Overlong tokens are cut, not rejected: the name keeps 99 characters, the IP 19, the search
    // type 9 and the status 19, and the next row still starts at "next".
    const std::string name(150, 'n');
    const std::string ip(30, '1');
    const std::string text = name + " " + ip + " 00:01:02:0a:0b:0c 01 1.2 2 probeprobeprobe STATUS_CORRECT_ID_AND_MORE\n"
                             "next 10.0.0.2 00:01:02:0a:0b:0d 02 1.0 2 probe STATUS_EMPTY_ID\n";
    const auto parsed = parseDeviceList(text);
    ASSERT_EQ(parsed.rows.size(), 2u);
    EXPECT_EQ(parsed.rows[0].field(ColName), std::string(99, 'n'));
    EXPECT_EQ(parsed.rows[0].field(ColIp), std::string(19, '1'));
    EXPECT_EQ(parsed.rows[0].field(ColSearchType), "probeprob");
    EXPECT_EQ(parsed.rows[0].field(ColStatus), "STATUS_CORRECT_ID_A");
    EXPECT_EQ(parsed.rows[1].field(ColName), "next");
}

TEST(DeviceListFormat, TrailingPartialRowIsRejectedWithItsLineNumber)
{
    // A final group short of eight is rejected with its 1-based line number and its text, and is
    // not kept in unreadText, so formatting writes only the good row.
    const auto parsed = parseDeviceList("a 1 m1 01 1.0 2 probe STATUS_EMPTY_ID\nb 2 m2\n");
    ASSERT_EQ(parsed.rows.size(), 1u);
    EXPECT_EQ(parsed.rejected, (std::vector<RejectedLine>{{2, "b 2 m2"}}));
    EXPECT_EQ(parsed.unreadText, "");
    EXPECT_EQ(formatDeviceList(parsed.rows, kNone, parsed.unreadText), "a 1 m1 01 1.0 2 probe STATUS_EMPTY_ID\n");
}

TEST(DeviceListFormat, AStrayOrMissingFieldNeverShiftsTheRowsAfterIt)
{
    const std::string first = "first 10.0.0.1 00:01:02:0a:0b:01 01 1.0 2 probe STATUS_EMPTY_ID";
    const std::string last = "last 10.0.0.3 00:01:02:0a:0b:03 02 1.0 2 Quick STATUS_CORRECT_ID";
    struct Case {
        const char* what;
        std::string text;
        std::vector<RejectedLine> rejected;
    };
    const std::vector<Case> cases{
        {"a blank typed into a name", first + "\nmy device 10.0.0.2 00:01:02:0a:0b:02 01 1.0 2 probe STATUS_EMPTY_ID\n" + last + "\n",
         {{2, "my device 10.0.0.2 00:01:02:0a:0b:02 01 1.0 2 probe STATUS_EMPTY_ID"}}},
        {"a missing field", first + "\nmid 10.0.0.2 01 1.0 2 probe STATUS_EMPTY_ID\n" + last + "\n",
         {{2, "mid 10.0.0.2 01 1.0 2 probe STATUS_EMPTY_ID"}}},
        {"two short lines that overshoot eight", first + "\nmid 10.0.0.2 00:01\n02:0a 01 1.0 2 probe STATUS_EMPTY_ID\r\n" + last,
         {{2, "mid 10.0.0.2 00:01"}, {3, "02:0a 01 1.0 2 probe STATUS_EMPTY_ID\r"}}},
        {"a short line, a blank line, then a whole row", first + "\nstray\n\n" + last + "\n", {{2, "stray"}, {3, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto parsed = parseDeviceList(c.text);
        ASSERT_EQ(parsed.rows.size(), 2u);
        EXPECT_EQ(parsed.rows[0].field(ColName), "first");
        EXPECT_EQ(parsed.rows[1].field(ColName), "last");
        EXPECT_EQ(parsed.rows[1].field(ColMac), "00:01:02:0a:0b:03");
        EXPECT_EQ(parsed.rows[1].field(ColStatus), "STATUS_CORRECT_ID");
        EXPECT_EQ(parsed.rejected, c.rejected);
    }
}

TEST(DeviceListFormat, RejectedLinesAreKeptAsTheyStoodAndNamedByNumber)
{
    const std::vector<RejectedLine> one{{4, "x y"}};
    const std::vector<RejectedLine> several{{2, "a b"}, {3, " "}, {7, "c\td"}};
    // Each stored text is written as it stood, followed by a newline, blanks and tabs included.
    EXPECT_EQ(rejectedLinesText(several), "a b\n \nc\td\n");
    EXPECT_EQ(rejectedLinesMessage(one, "Registration.rejected.txt"),
              "Registration.txt: line 4 does not hold a device of eight fields and was left out of the device list; "
              "kept in Registration.rejected.txt.");
    EXPECT_EQ(rejectedLinesMessage(several, "Registration.rejected.txt"),
              "Registration.txt: lines 2, 7 do not hold a device of eight fields and were left out of the device list; "
              "kept in Registration.rejected.txt.");
}

TEST(DeviceListFormat, WritesStatusFromTheCredentialsNotFromTheRow)
{
    const std::vector<DeviceRow> rows{makeRow("a", "10.0.0.1", "00:01:02:0a:0b:0c", "01", "STATUS_GET_SUCCESS"),
                                      makeRow("b", "10.0.0.2", "00:01:02:0a:0b:0d", "04", "STATUS_CORRECT_ID")};
    const HasCredentials firstOnly = [](const DeviceRow& row) { return row.field(ColName) == "a"; };
    // The statuses already in the rows are ignored: a row the callback accepts is written
    // STATUS_CORRECT_ID and any other row STATUS_EMPTY_ID.
    EXPECT_EQ(formatDeviceList(rows, firstOnly), "a 10.0.0.1 00:01:02:0a:0b:0c 01 1.2 2 probe STATUS_CORRECT_ID\n"
                                                 "b 10.0.0.2 00:01:02:0a:0b:0d 04 1.2 2 probe STATUS_EMPTY_ID\n");
}

TEST(DeviceListFormat, EveryFieldIsWrittenAsOneToken)
{
    DeviceRow row = makeRow("my device\tone", "10.0.0.1", "00:01:02:0a:0b:0c", "", "");
    row.setField(ColFirmware, "");
    const std::string written = formatDeviceList({row}, kNone);
    EXPECT_EQ(written, "my_device_one 10.0.0.1 00:01:02:0a:0b:0c <none> <none> 2 probe STATUS_EMPTY_ID\n");
    const auto reread = parseDeviceList(written);
    ASSERT_EQ(reread.rows.size(), 1u);
    EXPECT_EQ(reread.rows[0].field(ColName), "my_device_one");
    EXPECT_EQ(reread.rows[0].field(ColProductId), "");
    EXPECT_EQ(reread.rows[0].field(ColFirmware), "");
    EXPECT_EQ(reread.rows[0].field(ColProtocol), "2");
}

TEST(DeviceListFormat, KeepsTheFirst700RowsAndTheRestOfTheFile)
{
    std::string text;
    // Of 705 rows only the first 700 become rows; unreadText starts at the 701st, "d700 ", and
    // formatting with it reproduces the input exactly.
    for (int i = 0; i < 705; ++i)
        text += "d" + std::to_string(i) + " 10.0.0.1 m" + std::to_string(i) + " 01 1.0 2 probe STATUS_EMPTY_ID\n";
    const auto parsed = parseDeviceList(text);
    ASSERT_EQ(parsed.rows.size(), 700u);
    EXPECT_EQ(parsed.rows.back().field(ColName), "d699");
    // rfind with position 0 returns 0 only when the text starts with the prefix.
    EXPECT_EQ(parsed.unreadText.rfind("d700 ", 0), 0u);
    EXPECT_EQ(formatDeviceList(parsed.rows, kNone, parsed.unreadText), text);
}

TEST(DeviceListFormat, EmptyTextGivesNoRows)
{
    EXPECT_TRUE(parseDeviceList("").rows.empty());
    // Text of blanks and line ends alone gives neither rows nor unread text.
    EXPECT_TRUE(parseDeviceList(" \r\n\t ").rows.empty());
    EXPECT_TRUE(parseDeviceList(" \r\n\t ").unreadText.empty());
}

}  // namespace
}  // namespace quenda
