/*
 * Checks the text forms used for a port's diagnosis choice. Byte data appears as a spaced hex
 * string and is read back by bytesFromHex. The file name comes from the MAC. In the per-port
 * section text, withChoiceForPort appends or rewrites "[n]" sections and choiceForPort reads them.
 * loopbackDataFrom limits text to loopback data. Damaged section text is read as far as it stays
 * valid rather than refused.
 */
#include <gtest/gtest.h>

#include "diagnosis/diagnosis_choice.h"

namespace quenda {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(DiagnosisChoice, HexBoxFormAndItsReading)
{
    // Each byte becomes two upper-case digits and a blank, so a non-empty result always ends in a
    // blank.
    EXPECT_EQ(hexBoxText({0x41, 0x0a, 0xFF}), "41 0A FF ");
    EXPECT_EQ(hexBoxText({}), "");
    EXPECT_EQ(bytesFromHex("41 0A FF "), (Bytes{0x41, 0x0A, 0xFF}));
    EXPECT_EQ(bytesFromHex("410aff"), (Bytes{0x41, 0x0A, 0xFF}));
    EXPECT_EQ(bytesFromHex("41 42 43"), (Bytes{0x41, 0x42, 0x43})) << "the last byte needs no trailing blank";
    EXPECT_EQ(bytesFromHex(""), Bytes{});
    // A single digit, a pair split by a blank, a non-hex digit and a line break each make the
    // whole reading fail.
    EXPECT_FALSE(bytesFromHex("4"));
    EXPECT_FALSE(bytesFromHex("4 1"));
    EXPECT_FALSE(bytesFromHex("4G"));
    EXPECT_FALSE(bytesFromHex("41\n42"));
}

TEST(DiagnosisChoice, FileNameFromTheMac)
{
    // Colons become dashes and the case of the MAC is kept as given.
    EXPECT_EQ(diagnosisFileName("00:90:e8:10:00:0A"), "diagnosis_00-90-e8-10-00-0A.txt");
}

TEST(DiagnosisChoice, SectionsAreAppendedInFirstWrittenOrderAndReplacedInPlace)
{
    // A section is the header "[port]", the equipment name and the data as unspaced hex, each
    // ended by CRLF.
    std::string text = withChoiceForPort("", 1, {Equipment::Device, {0x41, 0x42, 0x43}});
    EXPECT_EQ(text, "[1]\r\nDevice\r\n414243\r\n");
    // LoopBack is written with an empty data line even though bytes are given, so only Device
    // keeps data.
    text = withChoiceForPort(text, 3, {Equipment::LoopBack, {0x99}});
    text = withChoiceForPort(text, 2, {Equipment::None, {}});
    EXPECT_EQ(text, "[1]\r\nDevice\r\n414243\r\n[3]\r\nLoopBack\r\n\r\n[2]\r\nNone\r\n\r\n");
    // Port 3 is rewritten where it stands, between ports 1 and 3, rather than moved to the end.
    text = withChoiceForPort(text, 3, {Equipment::Device, {0x0D}});
    EXPECT_EQ(text, "[1]\r\nDevice\r\n414243\r\n[3]\r\nDevice\r\n0D\r\n[2]\r\nNone\r\n\r\n");
    text = withChoiceForPort(text, 2, {Equipment::LoopBack, {}});
    EXPECT_EQ(text, "[1]\r\nDevice\r\n414243\r\n[3]\r\nDevice\r\n0D\r\n[2]\r\nLoopBack\r\n\r\n");

    EXPECT_EQ(choiceForPort(text, 1), (DiagnosisChoice{Equipment::Device, {0x41, 0x42, 0x43}}));
    EXPECT_EQ(choiceForPort(text, 3), (DiagnosisChoice{Equipment::Device, {0x0D}}));
    EXPECT_EQ(choiceForPort(text, 2).equipment, Equipment::LoopBack);
    EXPECT_EQ(choiceForPort(text, 4), DiagnosisChoice{}) << "a port without section: None";
    // Port 11 doesn't match the "[1]" header, so headers are compared as whole numbers, not
    // prefixes.
    EXPECT_EQ(choiceForPort(text, 11), DiagnosisChoice{});
}

TEST(DiagnosisChoice, DamagedFilesReadAsWellAsTheyCan)
{
    struct Case {
        const char* text;
        DiagnosisChoice expected;
    };
    const Case cases[] = {
        {"[1]\nDevice\n4142\n", {Equipment::Device, {0x41, 0x42}}},           // LF only
        {"[1]\r\nDevice\r\n41x2\r\n", {Equipment::Device, {0x41}}},           // stops at the bad pair
        {"[1]\r\nDevice\r\n414\r\n", {Equipment::Device, {0x41}}},            // odd digit dropped
        {"[1]\r\nDevice", {Equipment::Device, {}}},                           // no data line
        {"[1]", {}},                                                          // header alone
        {"[1]\r\nSomething\r\n\r\n", {}},                                     // unknown equipment
        {"x[1]\r\nDevice\r\n41\r\n", {}},                                     // not a header line
        {"[2]\r\nDevice\r\n41\r\n[1]\r\nLoopBack\r\n\r\n", {Equipment::LoopBack, {}}},
    };
    // Every text is read for port 1. In the last case the port 2 section comes first and is
    // skipped.
    for (const Case& c : cases)
        EXPECT_EQ(choiceForPort(c.text, 1), c.expected) << c.text;

    // A section cut short is replaced up to where it ends; text after a full section stays.
    EXPECT_EQ(withChoiceForPort("[1]\r\nDevice", 1, {Equipment::None, {}}), "[1]\r\nNone\r\n\r\n");
    // Text that has no section header is kept, and the new section follows it after a CRLF.
    EXPECT_EQ(withChoiceForPort("junk", 1, {Equipment::None, {}}), "junk\r\n[1]\r\nNone\r\n\r\n");
}

TEST(DiagnosisChoice, LoopbackDataIsTheFirst1024BytesUpToAZero)
{
    EXPECT_EQ(loopbackDataFrom("ABC"), (Bytes{'A', 'B', 'C'}));
    // Reading stops at the first zero byte, and the cap is 1024 bytes.
    EXPECT_EQ(loopbackDataFrom(std::string("AB\0CD", 5)), (Bytes{'A', 'B'}));
    EXPECT_EQ(loopbackDataFrom(std::string(1500, 'x')).size(), 1024u);
    EXPECT_TRUE(loopbackDataFrom("").empty());
}

}  // namespace
}  // namespace quenda
