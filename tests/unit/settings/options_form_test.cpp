/*
 * Checks how OptionsForm is filled from settings lines and edited by name. formFromSettings maps
 * the trap receiver and locating server lines to list choices and copies the text fields.
 * settingNumber reads numbers the way the dialog does. settingName, findSettingByName and
 * setFormValue tie command-line names to setting lines and form fields.
 */
#include <gtest/gtest.h>

#include <climits>

#include "settings/options_form.h"

using namespace quenda;

namespace {

// Only the two lines under test vary; the other lines take fixed values that each case checks.
SettingsLines lines(std::string line1, std::string line7)
{
    SettingsLines settings;
    settings[SettingTrapReceiver] = std::move(line1);
    settings[SettingTrapCommunity] = "public";
    settings[SettingLocatingServer] = std::move(line7);
    settings[SettingLocatingPort] = "4000";
    settings[SettingMonitorInterval] = "30";
    return settings;
}

TEST(OptionsForm, ListsSelectWhatTheFileNames)
{
    struct Case {
        const char* line1;
        const char* line7;
        ListChoice trap;
        ListChoice locating;
    };
    const Case cases[] = {
        {"Enable", "Enable", ListChoice::Enable, ListChoice::Enable},
        {"Disable", "Disable", ListChoice::Disable, ListChoice::Disable},
        // Anything but "Enable" on line 1 selects Disable; line 7 selects only what it names exactly.
        {"enable", "enable", ListChoice::Disable, ListChoice::None},
        {"", "", ListChoice::Disable, ListChoice::None},
        {"Enable ", "Maybe", ListChoice::Disable, ListChoice::None},
    };
    for (const Case& c : cases) {
        // Passing true says the trap receiver is supported, which keeps its list enabled.
        const OptionsForm form = formFromSettings(lines(c.line1, c.line7), true);
        EXPECT_EQ(form.trapReceiver, c.trap) << c.line1;
        EXPECT_EQ(form.locatingServer, c.locating) << c.line7;
        EXPECT_EQ(form.locatingServerWasEnabled, c.locating == ListChoice::Enable) << c.line7;
        EXPECT_TRUE(form.trapReceiverListEnabled);
        EXPECT_EQ(form.community, "public");
        EXPECT_EQ(form.port, "4000");
        EXPECT_EQ(form.interval, "30");
    }
}

TEST(OptionsForm, UnsupportedReceiverSelectsDisableAndLocksTheList)
{
    // With the receiver unsupported, its line is ignored and its list is locked, while the
    // locating server still follows its own line.
    const OptionsForm form = formFromSettings(lines("Enable", "Enable"), false);
    EXPECT_EQ(form.trapReceiver, ListChoice::Disable);
    EXPECT_FALSE(form.trapReceiverListEnabled);
    EXPECT_EQ(form.locatingServer, ListChoice::Enable);
}

TEST(OptionsForm, NumbersAreReadAsTheDialogReadsThem)
{
    // Leading blanks and a sign are accepted, reading stops at the first non-digit, and no digits
    // give 0. Out-of-range values saturate at INT_MAX or INT_MIN.
    const std::pair<const char*, int> cases[] = {
        {"4000", 4000}, {"  1025", 1025}, {"1025abc", 1025}, {"abc", 0},          {"", 0},
        {"-5", -5},     {"+11", 11},      {"1 2", 1},        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(settingNumber(text), value) << text;
}

TEST(OptionsForm, CommandLineNamesEditTheirFields)
{
    const char* names[] = {"trap-receiver",   "community",     "telnet",          "telnet-option", "ssh",
                           "ssh-option",      "locating-server", "locating-port", "monitor-interval"};
    // names lists the lines in SettingLine order, so each index both finds its name and is found
    // from it.
    for (int line = 0; line < kSettingLineCount; ++line) {
        EXPECT_EQ(settingName(static_cast<SettingLine>(line)), names[line]);
        EXPECT_EQ(findSettingByName(names[line]), line);
    }
    EXPECT_EQ(findSettingByName("port"), -1);
    // Names must match exactly, including case.
    EXPECT_EQ(findSettingByName("Community"), -1);

    OptionsForm form;
    EXPECT_TRUE(setFormValue(form, SettingSshOption, "-p 22 [IP]"));
    EXPECT_TRUE(setFormValue(form, SettingLocatingPort, "5000"));
    EXPECT_TRUE(setFormValue(form, SettingTrapReceiver, "Enable"));
    EXPECT_EQ(form.sshOption, "-p 22 [IP]");
    EXPECT_EQ(form.port, "5000");
    EXPECT_EQ(form.trapReceiver, ListChoice::Enable);
    // The lists take only their two entries.
    for (const char* value : {"enable", "On", "", "Enable "})
        EXPECT_FALSE(setFormValue(form, SettingLocatingServer, value)) << value;
    // Rejected values leave the list at Disable.
    EXPECT_EQ(form.locatingServer, ListChoice::Disable);
}

}  // namespace
