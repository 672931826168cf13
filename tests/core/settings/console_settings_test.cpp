/*
 * Tests ConsoleSettings, which reads a settings file of up to nine CR LF separated lines and hands
 * them out as raw lines and as an OptionsForm through openForm(). set() checks a form, writes it
 * back and emits signals for what changed. Each test writes a file into a temporary folder, reads
 * it through the fixture, then checks the stored lines, the file on disk, the recorded prompter
 * messages and the signal counts. Checks and failed writes report through the prompter and leave
 * both file and memory as they were. The last test runs the same calls through a Console to see
 * its settings and command state follow at once.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/command_state.h"
#include "app/console.h"
#include "settings/console_settings.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

using namespace quenda;

namespace {

constexpr auto kShipped = "Disable\r\ntavrin\r\n/usr/bin/telnet\r\n[IP]\r\n/usr/bin/ssh\r\n[IP]\r\nDisable\r\n4000\r\n30";

class ConsoleSettingsTest : public ::testing::Test {
protected:
    // Each call overwrites the file and reads it again, so a loop can reuse one fixture; the
    // returned reference is the fixture's own object.
    ConsoleSettings& open(const std::string& text)
    {
        m_dir.write("settings.txt", text);
        m_settings.read();
        return m_settings;
    }

    // Passes every check: port 4000 lies between 1025 and 65534, interval 30 is above 10, and no
    // field holds a line break; the two list choices are left as OptionsForm sets them.
    OptionsForm validForm() const
    {
        OptionsForm form;
        form.community = "public";
        form.telnetPath = "/usr/bin/telnet";
        form.telnetOption = "-x [IP] 23";
        form.sshPath = "/usr/bin/ssh";
        form.sshOption = "[IP]";
        form.port = "4000";
        form.interval = "30";
        return form;
    }

    test::TempDir m_dir;
    test::RecordingPrompter m_prompter;
    // Declared after m_dir and m_prompter because members are built in declaration order, and this
    // one needs both of them.
    ConsoleSettings m_settings{m_dir.file("settings.txt"), m_prompter};
};

TEST_F(ConsoleSettingsTest, FileIsReadIntoNineLinesAndTheDialogsStartingValues)
{
    struct Case {
        const char* name;
        std::string text;
        // Cases with fewer than nine lines leave the rest as empty strings, so lines[7] and
        // lines[8] of the short file are "".
        std::array<std::string, 9> lines;
        ListChoice trap;
        ListChoice locating;
    };
    const Case cases[] = {
        {"shipped file", kShipped,
         {"Disable", "tavrin", "/usr/bin/telnet", "[IP]", "/usr/bin/ssh", "[IP]", "Disable", "4000", "30"},
         ListChoice::Disable, ListChoice::Disable},
        {"short file", "Enable\r\npublic\r\n/usr/bin/telnet", {"Enable", "public", "/usr/bin/telnet"},
         ListChoice::Enable, ListChoice::None},
        {"unknown line 7", "Enable\r\np\r\nt\r\n[IP]\r\n\r\n[IP]\r\nEnabled\r\n4000\r\n30",
         {"Enable", "p", "t", "[IP]", "", "[IP]", "Enabled", "4000", "30"}, ListChoice::Enable, ListChoice::None},
        {"empty last line", "Disable\r\np\r\nt\r\n[IP]\r\n\r\n[IP]\r\nEnable\r\n4000\r\n",
         {"Disable", "p", "t", "[IP]", "", "[IP]", "Enable", "4000", ""}, ListChoice::Disable, ListChoice::Enable},
        // Lines end at CR LF only: a file written with bare LF is one long first line.
        {"LF only", "Enable\ntavrin\ntelnet\n[IP]\n\n[IP]\nEnable\n4000\n30",
         {"Enable\ntavrin\ntelnet\n[IP]\n\n[IP]\nEnable\n4000\n30"}, ListChoice::Disable, ListChoice::None},
        {"empty file", "", {}, ListChoice::Disable, ListChoice::None},
    };
    for (const Case& c : cases) {
        open(c.text);
        // Comparing with the nine-element array means lines the file lacks are held as empty
        // strings.
        EXPECT_EQ(m_settings.lines().lines, c.lines) << c.name;
        const OptionsForm form = m_settings.openForm();
        EXPECT_EQ(form.trapReceiver, c.trap) << c.name;
        EXPECT_EQ(form.locatingServer, c.locating) << c.name;
        // The text fields copy their lines unchanged, so the empty file gives an empty community,
        // port and interval.
        EXPECT_EQ(form.community, c.lines[1]) << c.name;
        EXPECT_EQ(form.port, c.lines[7]) << c.name;
        EXPECT_EQ(form.interval, c.lines[8]) << c.name;
    }
}

// Nothing was written first, so the file is absent; unlike the empty file, both lists come out
// Disable here.
TEST_F(ConsoleSettingsTest, MissingFileGivesEmptyLinesAndDisabledLists)
{
    m_settings.read();
    EXPECT_EQ(m_settings.lines(), SettingsLines{});
    const OptionsForm form = m_settings.openForm();
    EXPECT_EQ(form.trapReceiver, ListChoice::Disable);
    EXPECT_EQ(form.locatingServer, ListChoice::Disable);
    EXPECT_FALSE(form.locatingServerWasEnabled);
    EXPECT_EQ(form.community, "");
    EXPECT_EQ(form.port, "");

    // Set creates the file with the defaults of the empty fields.
    OptionsForm filled = form;
    filled.port = "4000";
    filled.interval = "30";
    // Only port and interval are filled; the empty text fields are written as tavrin, telnet.exe,
    // [IP], an empty SSH path and [IP].
    EXPECT_EQ(m_settings.set(filled).result, ConsoleSettings::SetResult::Saved);
    EXPECT_EQ(m_dir.read("settings.txt"), "Disable\r\ntavrin\r\ntelnet.exe\r\n[IP]\r\n\r\n[IP]\r\nDisable\r\n4000\r\n30");
}

// The defaults go to the file and to the stored lines alike, and a save that succeeds shows no
// message.
TEST_F(ConsoleSettingsTest, EmptyFieldsAreWrittenAndStoredAsTheirDefaults)
{
    open(kShipped);
    OptionsForm form = validForm();
    form.trapReceiver = ListChoice::Enable;
    // The chained assignment empties the five text fields in one statement.
    form.community = form.telnetPath = form.telnetOption = form.sshPath = form.sshOption = "";
    EXPECT_EQ(m_settings.set(form).result, ConsoleSettings::SetResult::Saved);
    const std::string written = "Enable\r\ntavrin\r\ntelnet.exe\r\n[IP]\r\n\r\n[IP]\r\nDisable\r\n4000\r\n30";
    EXPECT_EQ(m_dir.read("settings.txt"), written);
    EXPECT_EQ(m_settings.lines(), splitSettings(written));
    // A successful save leaves no settings.txt.new beside the settings file.
    EXPECT_FALSE(m_dir.exists("settings.txt.new"));
    EXPECT_TRUE(m_prompter.entries().empty());
}

// Accepted ports run from 1025 to 65534 and intervals start at 11; an empty or non-numeric port
// gets the "greater than" message, and so does an empty interval.
TEST_F(ConsoleSettingsTest, EveryBoundaryOfTheChecks)
{
    struct Case {
        const char* port;
        const char* interval;
        const char* message;  // nullptr: accepted
        OptionsField field;
    };
    const Case cases[] = {
        {"1024", "30", "The Listen port of locating server must be greater than 1024", OptionsField::Port},
        {"1025", "30", nullptr, OptionsField::None},
        {"65534", "30", nullptr, OptionsField::None},
        {"65535", "30", "The Listen port of locating server must be less than 65535", OptionsField::Port},
        {"4000", "10", "Monitoring interval must be greater than 10", OptionsField::Interval},
        {"4000", "11", nullptr, OptionsField::None},
        {"", "30", "The Listen port of locating server must be greater than 1024", OptionsField::Port},
        {"port", "30", "The Listen port of locating server must be greater than 1024", OptionsField::Port},
        {"4000", "", "Monitoring interval must be greater than 10", OptionsField::Interval},
        // The port is checked first; only one message is shown.
        {"99999", "5", "The Listen port of locating server must be less than 65535", OptionsField::Port},
    };
    for (const Case& c : cases) {
        // Reopening the shipped file each pass lets refused cases compare against an untouched
        // file and keeps saved values from leaking into the next case.
        open(kShipped);
        m_prompter.clear();
        // Created after open so only signals raised by set are counted.
        QSignalSpy changed(&m_settings, &ConsoleSettings::changed);
        OptionsForm form = validForm();
        form.port = c.port;
        form.interval = c.interval;
        const ConsoleSettings::SetOutcome outcome = m_settings.set(form);
        const std::string name = std::string(c.port) + "/" + c.interval;
        if (!c.message) {
            EXPECT_EQ(outcome.result, ConsoleSettings::SetResult::Saved) << name;
            EXPECT_EQ(m_settings.line(SettingLocatingPort), c.port) << name;
            EXPECT_EQ(m_settings.line(SettingMonitorInterval), c.interval) << name;
            // After a save the file on disk and the lines in memory agree.
            EXPECT_EQ(splitSettings(m_dir.read("settings.txt")), m_settings.lines()) << name;
            EXPECT_TRUE(m_prompter.entries().empty()) << name;
            continue;
        }
        EXPECT_EQ(outcome.result, ConsoleSettings::SetResult::Refused) << name;
        EXPECT_EQ(outcome.refusedField, c.field) << name;
        ASSERT_EQ(m_prompter.messages().size(), 1u) << name;
        EXPECT_EQ(m_prompter.messages()[0].caption, "Quenda Manager");
        EXPECT_EQ(m_prompter.messages()[0].text, c.message) << name;
        // A refusal touches neither the file nor the stored lines and emits no changed signal.
        EXPECT_EQ(m_dir.read("settings.txt"), kShipped) << name;
        EXPECT_EQ(m_settings.lines(), splitSettings(kShipped)) << name;
        EXPECT_EQ(changed.count(), 0) << name;
    }
}

TEST_F(ConsoleSettingsTest, LineBreakInAFieldIsRefusedSoTheLinesKeepTheirPlaces)
{
    open(kShipped);
    OptionsForm form = validForm();
    form.sshOption = "[IP]\r\nEnable";
    const ConsoleSettings::SetOutcome outcome = m_settings.set(form);
    EXPECT_EQ(outcome.result, ConsoleSettings::SetResult::Refused);
    EXPECT_EQ(outcome.refusedField, OptionsField::SshOption);
    ASSERT_EQ(m_prompter.messages().size(), 1u);
    EXPECT_EQ(m_prompter.messages()[0].text, "A setting cannot hold a line break");
    EXPECT_EQ(m_dir.read("settings.txt"), kShipped);
}

// "sometimes" is no known choice, so the form opens with None; saving it writes Disable and
// reports the locating server off.
TEST_F(ConsoleSettingsTest, UnknownLocatingLineIsWrittenAsDisable)
{
    open("Enable\r\np\r\nt\r\n[IP]\r\n\r\n[IP]\r\nsometimes\r\n4000\r\n30");
    OptionsForm form = m_settings.openForm();
    ASSERT_EQ(form.locatingServer, ListChoice::None);
    QSignalSpy locating(&m_settings, &ConsoleSettings::locatingServerChanged);
    EXPECT_EQ(m_settings.set(form).result, ConsoleSettings::SetResult::Saved);
    EXPECT_EQ(m_dir.read("settings.txt"), "Enable\r\np\r\nt\r\n[IP]\r\n\r\n[IP]\r\nDisable\r\n4000\r\n30");
    ASSERT_EQ(locating.count(), 1);
    EXPECT_EQ(locating[0][0].toBool(), false);
}

TEST_F(ConsoleSettingsTest, SignalsTellWhatToStartStopAndHide)
{
    struct Case {
        const char* name;
        const char* line7Before;
        ListChoice locatingAfter;
        const char* portAfter;
        int locatingSignals;  // 0 or 1
        bool locatingEnabled;
    };
    const Case cases[] = {
        {"enabled now", "Disable", ListChoice::Enable, "4000", 1, true},
        {"disabled now", "Enable", ListChoice::Disable, "4000", 1, false},
        {"stays disabled", "Disable", ListChoice::Disable, "4000", 1, false},
        {"stays enabled", "Enable", ListChoice::Enable, "4000", 0, false},
        {"stays enabled on another port", "Enable", ListChoice::Enable, "4100", 1, true},
    };
    for (const Case& c : cases) {
        open(std::string("Enable\r\npublic\r\nt\r\n[IP]\r\n\r\n[IP]\r\n") + c.line7Before + "\r\n4000\r\n30");
        OptionsForm form = m_settings.openForm();
        form.locatingServer = c.locatingAfter;
        form.port = c.portAfter;
        form.trapReceiver = ListChoice::Disable;
        QSignalSpy trap(&m_settings, &ConsoleSettings::trapReceiverChanged);
        QSignalSpy locating(&m_settings, &ConsoleSettings::locatingServerChanged);
        QSignalSpy interval(&m_settings, &ConsoleSettings::monitorIntervalChanged);
        ASSERT_EQ(m_settings.set(form).result, ConsoleSettings::SetResult::Saved) << c.name;
        ASSERT_EQ(trap.count(), 1) << c.name;
        EXPECT_EQ(trap[0][0].toBool(), false) << c.name;
        ASSERT_EQ(locating.count(), c.locatingSignals) << c.name;
        if (c.locatingSignals) {
            EXPECT_EQ(locating[0][0].toBool(), c.locatingEnabled) << c.name;
            EXPECT_EQ(locating[0][1].toInt(), std::stoi(c.portAfter)) << c.name;
        }
        // The interval stays 30 in every case, so monitorIntervalChanged never fires.
        EXPECT_EQ(interval.count(), 0) << c.name;
    }

    OptionsForm form = m_settings.openForm();
    form.trapReceiver = ListChoice::Enable;
    form.community = "";
    form.interval = "45";
    QSignalSpy trap(&m_settings, &ConsoleSettings::trapReceiverChanged);
    QSignalSpy interval(&m_settings, &ConsoleSettings::monitorIntervalChanged);
    ASSERT_EQ(m_settings.set(form).result, ConsoleSettings::SetResult::Saved);
    ASSERT_EQ(trap.count(), 1);
    EXPECT_EQ(trap[0][0].toBool(), true);
    // The empty community is sent as its default, tavrin, in the signal too.
    EXPECT_EQ(trap[0][1].toString(), "tavrin");
    ASSERT_EQ(interval.count(), 1);
    EXPECT_EQ(interval[0][0].toInt(), 45);
}

TEST_F(ConsoleSettingsTest, FileThatCannotBeWrittenIsReportedAndNothingChanges)
{
    test::RecordingPrompter prompter;
    // The folder "gone" is never created, so the write fails.
    ConsoleSettings settings(m_dir.file("gone/settings.txt"), prompter);
    settings.read();
    QSignalSpy changed(&settings, &ConsoleSettings::changed);
    QSignalSpy trap(&settings, &ConsoleSettings::trapReceiverChanged);
    EXPECT_EQ(settings.set(validForm()).result, ConsoleSettings::SetResult::NotWritten);
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].caption, "Error");
    EXPECT_EQ(prompter.messages()[0].text,
              "Cannot write " + m_dir.file("gone/settings.txt") + ": No such file or directory");
    // The failed write leaves the stored lines as they were read: empty, since the file was
    // missing.
    EXPECT_EQ(settings.lines(), SettingsLines{});
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(trap.count(), 0);
}

TEST_F(ConsoleSettingsTest, UnsupportedReceiverIsAlwaysWrittenDisabled)
{
    open(kShipped);
    // With the receiver unsupported, the form greys out its list, and set writes Disable whatever
    // the form holds.
    m_settings.setTrapReceiverSupported(false);
    EXPECT_FALSE(m_settings.openForm().trapReceiverListEnabled);
    OptionsForm form = validForm();
    form.trapReceiver = ListChoice::Enable;
    ASSERT_EQ(m_settings.set(form).result, ConsoleSettings::SetResult::Saved);
    EXPECT_EQ(m_settings.line(SettingTrapReceiver), "Disable");
    // Nine characters are "Disable" plus its CR LF, so this checks the whole first line.
    EXPECT_EQ(m_dir.read("settings.txt").substr(0, 9), "Disable\r\n");
}

TEST(ConsoleSettingsInConsole, SetIsTheConsolesSettingAtOnce)
{
    test::TempDir dir;
    test::RecordingPrompter prompter;
    dir.write("settings.txt", kShipped);
    Console console(WorkingDirectory(dir.path()), prompter, [] { return true; });
    console.start();
    EXPECT_FALSE(isCommandEnabled(CommandId::ViewLocatingServer, console.commandContext()));
    QSignalSpy stateChanged(&console, &Console::stateChanged);
    OptionsForm form = console.consoleSettings().openForm();
    form.locatingServer = ListChoice::Enable;
    // 12 is just above the lowest interval that is refused, 10.
    form.interval = "12";
    ASSERT_EQ(console.consoleSettings().set(form).result, ConsoleSettings::SetResult::Saved);
    EXPECT_GE(stateChanged.count(), 1);
    EXPECT_EQ(console.settings()[SettingLocatingServer], "Enable");
    EXPECT_EQ(console.settings()[SettingMonitorInterval], "12");
    // After the Enable choice is saved, the command follows without restarting the console.
    EXPECT_TRUE(isCommandEnabled(CommandId::ViewLocatingServer, console.commandContext()));
}

}  // namespace
