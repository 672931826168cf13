/*
 * Checks the settings file format and the helpers built on it. splitSettings cuts text at CRLF
 * into up to nine lines and joinSettings puts them back. SettingsFile reads a file through the
 * split and can turn an exact "Enable" first line into "Disable" while leaving every other byte
 * unchanged. monitorIntervalSeconds and monitorIntervalMillis turn the interval line into a timer
 * interval.
 */
#include <gtest/gtest.h>

#include "settings/settings_file.h"
#include "support/temp_dir.h"

using namespace quenda;

namespace {

// Fills lines in order from index 0; any lines not given stay as in a default SettingsLines.
SettingsLines lines(std::initializer_list<const char*> texts)
{
    SettingsLines settings;
    size_t i = 0;
    for (const char* text : texts)
        settings.lines[i++] = text;
    return settings;
}

struct SplitCase {
    const char* name;
    const char* text;
    SettingsLines expected;
};

TEST(SettingsSplit, LinesAtCrLf)
{
    // Only CRLF separates lines, and the ninth line keeps everything after the eighth break.
    // Missing lines stay empty, so a short file compares equal to a default with only its first
    // lines set.
    const SplitCase cases[] = {
        {"full file", "Enable\r\npublic\r\n/usr/bin/telnet\r\n[IP]\r\n/usr/bin/ssh\r\n-l admin [IP]\r\nDisable\r\n4000\r\n30",
         lines({"Enable", "public", "/usr/bin/telnet", "[IP]", "/usr/bin/ssh", "-l admin [IP]", "Disable", "4000", "30"})},
        {"missing line 9", "Enable\r\npublic\r\nt\r\n[IP]\r\n\r\n[IP]\r\nEnable\r\n4000\r\n",
         lines({"Enable", "public", "t", "[IP]", "", "[IP]", "Enable", "4000", ""})},
        {"line 9 keeps further line breaks", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\nextra",
         lines({"1", "2", "3", "4", "5", "6", "7", "8", "9\r\nextra"})},
        {"fewer line breaks", "Enable\r\ntavrin\r\ntelnet.exe", lines({"Enable", "tavrin", "telnet.exe"})},
        {"bare LF is not a line break", "Enable\npublic\r\nx", lines({"Enable\npublic", "x"})},
        {"empty file", "", SettingsLines{}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(splitSettings(c.text), c.expected) << c.name;
}

TEST(SettingsSplit, JoinIsTheInverseForNineLines)
{
    const SettingsLines settings = lines({"Disable", "tavrin", "telnet.exe", "[IP]", "", "[IP]", "Disable", "4001", "15"});
    const std::string text = joinSettings(settings);
    EXPECT_EQ(text, "Disable\r\ntavrin\r\ntelnet.exe\r\n[IP]\r\n\r\n[IP]\r\nDisable\r\n4001\r\n15");
    EXPECT_EQ(splitSettings(text), settings);
}

TEST(SettingsFile, MissingFileGivesEmptyLines)
{
    test::TempDir dir;
    // A missing file reads as all-empty lines rather than failing.
    EXPECT_EQ(SettingsFile(dir.file("settings.txt")).read(), SettingsLines{});
}

TEST(SettingsFile, DisablingRewritesOnlyTheFirstLine)
{
    test::TempDir dir;
    // Odd bytes after line 1 (bare LF, trailing blanks, no final line break) must survive.
    const std::string rest = "\r\ncommunity with blanks \r\ntelnet\n.exe\r\n[IP]\r\n\r\n\r\nEnable\r\n4000\r\n 30 ";
    dir.write("settings.txt", "Enable" + rest);
    const SettingsFile file(dir.file("settings.txt"));
    ASSERT_TRUE(file.disableTrapReceiverLine());
    EXPECT_EQ(dir.read("settings.txt"), "Disable" + rest);
    // The rewrite leaves no settings.txt.new file behind.
    EXPECT_FALSE(dir.exists("settings.txt.new"));
    EXPECT_EQ(file.read()[SettingTrapReceiver], "Disable");
}

TEST(SettingsFile, DisablingLeavesOtherFirstLinesAlone)
{
    test::TempDir dir;
    // Only a first line of exactly "Enable" is rewritten. "Enabled", lower-case "enable",
    // "Disable" and an empty file stay byte for byte.
    for (const std::string text : {"Disable\r\nx", "Enabled\r\nx", "enable", ""}) {
        dir.write("settings.txt", text);
        ASSERT_TRUE(SettingsFile(dir.file("settings.txt")).disableTrapReceiverLine());
        EXPECT_EQ(dir.read("settings.txt"), text);
    }
    dir.write("settings.txt", "Enable");
    ASSERT_TRUE(SettingsFile(dir.file("settings.txt")).disableTrapReceiverLine());
    EXPECT_EQ(dir.read("settings.txt"), "Disable");
}

}  // namespace

namespace quenda {
namespace {

TEST(MonitorInterval, IsClampedSoThatItsMillisecondsFitATimer)
{
    // Trailing text and a leading blank or plus sign are ignored, and values at or below 0 or
    // unreadable give 30. The upper bound is 2147483 seconds because 2147483 * 1000 = 2147483000
    // fits a signed 32-bit int while 2147484000 does not.
    const std::pair<const char*, int> cases[] = {
        {"30", 30},         {"45 s", 45},          {"2147483", 2147483},   {"2147484", 2147483},
        {"99999999999999999999", 2147483},         {"0", 30},              {"-5", 30},
        {"", 30},           {"abc", 30},           {" +12", 12},
    };
    for (const auto& [line, seconds] : cases)
        EXPECT_EQ(monitorIntervalSeconds(line), seconds) << line;
    EXPECT_EQ(monitorIntervalMillis(2147483), 2147483000);
    EXPECT_EQ(monitorIntervalMillis(2147484), 2147483000);
    EXPECT_EQ(monitorIntervalMillis(INT32_MAX), 2147483000);
    // An interval of 0 seconds gives 1000 ms rather than a zero interval.
    EXPECT_EQ(monitorIntervalMillis(0), 1000);
}

}  // namespace
}  // namespace quenda
