/*
 * Checks the credential file format. formatCredentialFile writes numbered CRLF blocks of MAC, ID
 * and Password lines and reports how many entries it left out. parseCredentialFile reads them back
 * into entries and keeps any text it could not read. Writing the entries together with that unread
 * text keeps every block in the file. Reading stops at 5000 entries and cuts tokens at 75
 * characters.
 */
#include <gtest/gtest.h>

#include "inventory/credential_file.h"

namespace quenda {
namespace {

TEST(CredentialFile, WritesEachBlockByteForByteWithCrLfAndUpperCaseMac)
{
    // MACs are upper-cased, every value is followed by a blank, and a blank inside a value is
    // written as -/space/-.
    const auto formatted = formatCredentialFile({{"00:0a:0b:0c:0d:0e", "admin", "a b"}, {"00:01:02:03:04:05", "root", "x"}});
    EXPECT_EQ(formatted.text,
              "\r\n[1]\r\nMAC : 00:0A:0B:0C:0D:0E \r\nID : admin \r\nPassword : a-/space/-b \r\n"
              "\r\n[2]\r\nMAC : 00:01:02:03:04:05 \r\nID : root \r\nPassword : x \r\n");
    EXPECT_EQ(formatted.skippedIncomplete, 0u);
}

TEST(CredentialFile, RoundTripKeepsBlanksInUserAndPassword)
{
    // Blanks inside, before and after a value are restored on reading, so the entries come back
    // equal.
    const std::vector<CredentialEntry> entries{{"00:0A:0B:0C:0D:0E", "my user", "p w"}, {"AA:BB:CC:DD:EE:FF", "u", "  two  "}};
    const auto parsed = parseCredentialFile(formatCredentialFile(entries).text);
    EXPECT_EQ(parsed.entries, entries);
    EXPECT_TRUE(parsed.unreadText.empty());
}

TEST(CredentialFile, ReadsCrLfAndLfLineEndsAlike)
{
    // Both line-end forms must yield the same entry.
    const std::string lf = "\n[1]\nMAC : 00:0A:0B:0C:0D:0E \nID : admin \nPassword : secret \n";
    const std::string crlf = "\r\n[1]\r\nMAC : 00:0A:0B:0C:0D:0E \r\nID : admin \r\nPassword : secret \r\n";
    const std::vector<CredentialEntry> expected{{"00:0A:0B:0C:0D:0E", "admin", "secret"}};
    EXPECT_EQ(parseCredentialFile(lf).entries, expected);
    EXPECT_EQ(parseCredentialFile(crlf).entries, expected);
}

TEST(CredentialFile, EmptyMacInSecondBlockEndsReadingAndTheRestIsKeptForWriting)
{
    const std::string text = "\r\n[1]\r\nMAC : 00:0A:0B:0C:0D:0E \r\nID : admin \r\nPassword : secret \r\n"
                             "\r\n[2]\r\nMAC :  \r\nID : other \r\nPassword : pw \r\n"
                             "\r\n[3]\r\nMAC : 11:22:33:44:55:66 \r\nID : third \r\nPassword : pw3 \r\n";
    // An empty MAC ends reading at that block: block 3 is not read, and the unread text starts at
    // [2].
    const auto parsed = parseCredentialFile(text);
    ASSERT_EQ(parsed.entries.size(), 1u);
    EXPECT_EQ(parsed.entries[0].user, "admin");
    EXPECT_EQ(parsed.unreadText.rfind("[2]", 0), 0u);

    // The unread text is written after the entries, so block 3 is still in the file.
    const std::string written = formatCredentialFile(parsed.entries, parsed.unreadText).text;
    EXPECT_NE(written.find("ID : third"), std::string::npos);
    EXPECT_EQ(parseCredentialFile(written).entries, parsed.entries);
}

TEST(CredentialFile, OverlongTokensAreCutTo75Characters)
{
    const std::string longUser(200, 'u');
    // A 200-character ID is kept as its first 75 characters, and the next line is still read.
    const std::string text = "\n[1]\nMAC : 00:0A:0B:0C:0D:0E \nID : " + longUser + " \nPassword : pw \n";
    const auto parsed = parseCredentialFile(text);
    ASSERT_EQ(parsed.entries.size(), 1u);
    EXPECT_EQ(parsed.entries[0].user, std::string(75, 'u'));
    EXPECT_EQ(parsed.entries[0].password, "pw");
}

TEST(CredentialFile, BlocksOutOfShapeStopReadingWithoutLosingThem)
{
    struct Case {
        const char* name;
        std::string text;
        size_t entries;
    };
    const std::string good = "\n[1]\nMAC : 00:0A:0B:0C:0D:0E \nID : a \nPassword : b \n";
    // Text without a [n] head gives no entries, and a block missing a line or with its keys out of
    // order is not read; in every case the unread text is kept.
    const Case cases[] = {
        {"no head", "MAC : 00:0A:0B:0C:0D:0E \nID : a \nPassword : b \n", 0},
        {"missing password line", good + "\n[2]\nMAC : 11:22:33:44:55:66 \nID : a \n", 1},
        {"keys swapped", good + "\n[2]\nID : a \nMAC : 11:22:33:44:55:66 \nPassword : b \n", 1},
        {"garbage", good + "\x01\x02\xff", 1},
    };
    for (const Case& c : cases) {
        const auto parsed = parseCredentialFile(c.text);
        EXPECT_EQ(parsed.entries.size(), c.entries) << c.name;
        EXPECT_FALSE(parsed.unreadText.empty()) << c.name;
    }
}

TEST(CredentialFile, ABlockOutOfShapeNeverShiftsTheBlocksAfterIt)
{
    const std::string first = "\r\n[1]\r\nMAC : 00:0A:0B:0C:0D:01 \r\nID : a \r\nPassword : b \r\n";
    const std::string broken = "\r\n[2]\r\nMAC : 00:0A:0B:0C:0D:02 \r\nPassword : lost-id \r\n";
    const std::string third = "\r\n[3]\r\nMAC : 00:0A:0B:0C:0D:03 \r\nID : c \r\nPassword : d \r\n";
    // The block lacking its ID line is set aside while block 3 is still read; the unread text runs
    // from [2] up to the blank line before [3].
    const auto parsed = parseCredentialFile(first + broken + third);
    EXPECT_EQ(parsed.entries, (std::vector<CredentialEntry>{{"00:0A:0B:0C:0D:01", "a", "b"},
                                                            {"00:0A:0B:0C:0D:03", "c", "d"}}));
    EXPECT_EQ(parsed.unreadText, "[2]\r\nMAC : 00:0A:0B:0C:0D:02 \r\nPassword : lost-id \r\n\r\n");
    // Written back, the block out of shape is still there, after the entries.
    const std::string written = formatCredentialFile(parsed.entries, parsed.unreadText).text;
    EXPECT_NE(written.find("Password : lost-id"), std::string::npos);
    EXPECT_EQ(parseCredentialFile(written).entries, parsed.entries);
}

TEST(CredentialFile, ReadsAtMost5000EntriesAndKeepsTheRest)
{
    std::vector<CredentialEntry> entries;
    // These MAC values are not MAC-shaped, and both writing and reading still take them.
    for (int i = 0; i < 5003; ++i)
        entries.push_back({"MAC" + std::to_string(i), "user", "pw"});
    const auto parsed = parseCredentialFile(formatCredentialFile(entries).text);
    ASSERT_EQ(parsed.entries.size(), 5000u);
    EXPECT_EQ(parsed.entries.back().mac, "MAC4999");
    // Entries past the 5000th stay in the unread text, starting at block [5001], and rewriting
    // keeps the last one.
    EXPECT_EQ(parsed.unreadText.rfind("[5001]", 0), 0u);
    const std::string rewritten = formatCredentialFile(parsed.entries, parsed.unreadText).text;
    EXPECT_NE(rewritten.find("MAC : MAC5002 "), std::string::npos);
}

TEST(CredentialFile, IncompleteEntriesAreLeftOutAndTheOthersWritten)
{
    // The entry with an empty user is skipped and counted; the other two are still written, and CC
    // reads back as the second entry.
    const auto formatted = formatCredentialFile({{"AA", "u", "p"}, {"BB", "", "p"}, {"CC", "u", "p"}});
    EXPECT_EQ(formatted.skippedIncomplete, 1u);
    const auto parsed = parseCredentialFile(formatted.text);
    ASSERT_EQ(parsed.entries.size(), 2u);
    EXPECT_EQ(parsed.entries[1].mac, "CC");
}

}  // namespace
}  // namespace quenda
