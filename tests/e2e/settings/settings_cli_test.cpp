/*
 * Runs the quenda settings command against a temporary folder and checks what it prints, its exit
 * status and the settings.txt it leaves behind. The settings file holds nine values separated by
 * CRLF, with no line break after the last one, in the order the command prints them by name. Each
 * test writes the file or leaves it out, then runs the program one or more times through a helper
 * that puts the folder in front of the arguments.
 */
#include <gtest/gtest.h>

#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace {

using quenda::test::ProgramResult;
using quenda::test::runProgram;
using quenda::test::TempDir;

// The nine values in print order, from trap-receiver down to monitor-interval; the first test ties
// each line to its name.
constexpr auto kShipped = "Disable\r\ntavrin\r\n/usr/bin/telnet\r\n[IP]\r\n/usr/bin/ssh\r\n[IP]\r\nDisable\r\n4000\r\n30";

ProgramResult quenda(const TempDir& dir, QStringList arguments)
{
    // The path is prepended before "--dir", so the list ends up starting with "--dir <path>" and
    // is followed by the caller's arguments.
    arguments.prepend(QString::fromStdString(dir.path()));
    arguments.prepend("--dir");
    return runProgram("quenda", arguments);
}

TEST(QuendaSettings, PrintsTheNineSettingsByName)
{
    TempDir dir;
    dir.write("settings.txt", kShipped);
    const ProgramResult run = quenda(dir, {"settings"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "trap-receiver\tDisable\ncommunity\ttavrin\ntelnet\t/usr/bin/telnet\ntelnet-option\t[IP]\n"
                       "ssh\t/usr/bin/ssh\nssh-option\t[IP]\nlocating-server\tDisable\nlocating-port\t4000\n"
                       "monitor-interval\t30\n");
    EXPECT_EQ(run.err, "");
}

TEST(QuendaSettings, ChangeIsWrittenWithTheDefaultsOfEmptyFields)
{
    TempDir dir;
    dir.write("settings.txt", kShipped);
    // community= is given empty, so the written file gets its default tavrin back. The other four
    // changes land on the sixth to ninth values.
    const ProgramResult run = quenda(dir, {"settings", "locating-server=Enable", "locating-port=65534",
                                           "monitor-interval=11", "community=", "ssh-option=-p 22 '[IP]'"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(dir.read("settings.txt"),
              "Disable\r\ntavrin\r\n/usr/bin/telnet\r\n[IP]\r\n/usr/bin/ssh\r\n-p 22 '[IP]'\r\nEnable\r\n65534\r\n11");
    EXPECT_TRUE(run.out.contains("locating-port\t65534\n"));
    EXPECT_EQ(run.err, "");
}

TEST(QuendaSettings, RefusedSettingExitsOneAndWritesNothing)
{
    struct Case {
        QStringList arguments;
        const char* message;
    };
    // Each case sits right on a bound. 1024 and 65535 are the nearest refused ports around the
    // accepted 65534, and interval 10 is refused where 11 passes. Two cases pair a valid change
    // with the refused one, so one refusal must drop the whole run.
    const Case cases[] = {
        {{"locating-port=1024"}, "[Quenda Manager] The Listen port of locating server must be greater than 1024\n"},
        {{"community=lab", "locating-port=65535"},
         "[Quenda Manager] The Listen port of locating server must be less than 65535\n"},
        {{"monitor-interval=10", "telnet=/opt/t"}, "[Quenda Manager] Monitoring interval must be greater than 10\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("settings.txt", kShipped);
        QStringList arguments{"settings"};
        arguments << c.arguments;
        const ProgramResult run = quenda(dir, arguments);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(dir.read("settings.txt"), kShipped);
        // A refusal must also leave no settings.txt.new beside the unchanged file.
        EXPECT_FALSE(dir.exists("settings.txt.new"));
    }
}

TEST(QuendaSettings, MissingFileIsCreatedWithTheUsualPortAndInterval)
{
    TempDir dir;
    // With no file, printing still succeeds and shows every value as empty.
    const ProgramResult empty = quenda(dir, {"settings"});
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "trap-receiver\t\ncommunity\t\ntelnet\t\ntelnet-option\t\nssh\t\nssh-option\t\n"
                         "locating-server\t\nlocating-port\t\nmonitor-interval\t\n");
    // One setting changed: the port and interval the dialog needs start from their usual values.
    const ProgramResult community = quenda(dir, {"settings", "community=lab"});
    EXPECT_EQ(community.status, 0) << community.err.toStdString();
    EXPECT_EQ(community.err, "");
    // The empty fields are written with their defaults: telnet.exe, [IP] for both options, an
    // empty ssh, Disable, port 4000 and interval 30.
    EXPECT_EQ(dir.read("settings.txt"), "Disable\r\nlab\r\ntelnet.exe\r\n[IP]\r\n\r\n[IP]\r\nDisable\r\n4000\r\n30");

    TempDir other;
    const ProgramResult created = quenda(other, {"settings", "locating-port=4100", "monitor-interval=31"});
    EXPECT_EQ(created.status, 0);
    // In a fresh folder, the community that was not given also falls back to its default tavrin.
    EXPECT_EQ(other.read("settings.txt"), "Disable\r\ntavrin\r\ntelnet.exe\r\n[IP]\r\n\r\n[IP]\r\nDisable\r\n4100\r\n31");
    // The checks still apply to what is given.
    TempDir refused;
    EXPECT_EQ(quenda(refused, {"settings", "locating-port=80"}).status, 1);
    // A refused value creates no file at all.
    EXPECT_FALSE(refused.exists("settings.txt"));
}

TEST(QuendaSettings, BadNamesAndValuesAreUsageErrors)
{
    // Bad names and malformed values exit 2, unlike the status 1 of a refused value, and the file
    // stays as shipped.
    const std::pair<QStringList, const char*> cases[] = {
        {{"colour=blue"}, "unknown setting colour"},
        {{"trap-receiver=on"}, "trap-receiver is Enable or Disable"},
        {{"locating-port"}, "expected NAME=VALUE, got locating-port"},
    };
    for (const auto& [arguments, message] : cases) {
        TempDir dir;
        dir.write("settings.txt", kShipped);
        QStringList all{"settings"};
        all << arguments;
        const ProgramResult run = quenda(dir, all);
        EXPECT_EQ(run.status, 2) << message;
        EXPECT_TRUE(run.err.contains(message)) << run.err.toStdString();
        EXPECT_EQ(dir.read("settings.txt"), kShipped);
    }
}

}  // namespace
