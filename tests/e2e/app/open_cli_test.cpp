/*
 * Runs the quenda program's open command end to end in a temporary folder that holds a settings
 * file and a two-device table. Each test goes through the fixture's quenda helper, which points
 * --dir at that folder. It then checks the exit status, standard output and standard error: 0 for
 * a dry run that prints the command line, 1 for a tool that is not configured, not offered or
 * cannot start, and 2 for bad usage.
 */
#include <gtest/gtest.h>

#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace {

using quenda::test::ProgramResult;
using quenda::test::runProgram;
using quenda::test::TempDir;

class QuendaOpen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The telnet entry names bin/telnet inside the folder, which no test creates, with
        // arguments holding the [IP] placeholder that a dry run replaces by the device's address.
        m_dir.write("settings.txt",
                    "Disable\r\ntavrin\r\n" + m_dir.file("bin/telnet") + "\r\n-x [IP] 23\r\n\r\n[IP]\r\nDisable\r\n4000\r\n30");
        // The fourth field is the product id that the web error quotes: 50 for lab, 01 for old.
        m_dir.write("Registration.txt", "lab 10.0.0.5 00:01:02:0a:0b:0c 50 1.2 2 probe STATUS_EMPTY_ID\n"
                                        "old 10.0.0.6 00:01:02:0a:0b:0d 01 1.2 1 probe STATUS_EMPTY_ID\n");
    }

    ProgramResult quenda(QStringList arguments)
    {
        // Prepending the path and then --dir leaves --dir PATH ahead of the caller's arguments.
        arguments.prepend(QString::fromStdString(m_dir.path()));
        arguments.prepend("--dir");
        return runProgram("quenda", arguments);
    }

    TempDir m_dir;
};

TEST_F(QuendaOpen, DryRunPrintsProgramThenEachArgument)
{
    const ProgramResult telnet = quenda({"open", "telnet", "lab", "--dry-run"});
    EXPECT_EQ(telnet.status, 0);
    EXPECT_EQ(telnet.out, QString::fromStdString(m_dir.file("bin/telnet")) + "\n-x\n10.0.0.5\n23\n");
    EXPECT_EQ(telnet.err, "");

    // The MAC is typed in upper case while the table holds it in lower case, yet it still finds
    // lab.
    const ProgramResult web = quenda({"open", "web", "00:01:02:0A:0B:0C", "--dry-run"});
    EXPECT_EQ(web.status, 0);
    EXPECT_EQ(web.out, "xdg-open\nhttp://10.0.0.5\n");
}

TEST_F(QuendaOpen, UnconfiguredOrUnofferedToolExitsOne)
{
    const ProgramResult ssh = quenda({"open", "ssh", "lab", "--dry-run"});
    EXPECT_EQ(ssh.status, 1);
    EXPECT_EQ(ssh.out, "");
    EXPECT_EQ(ssh.err, "[Quenda Manager] Connection tool is not configured correctly.\r\nSet the options in Device menu first!\n");

    const ProgramResult web = quenda({"open", "web", "old", "--dry-run"});
    EXPECT_EQ(web.status, 1);
    EXPECT_EQ(web.err, "[Error] web is not offered for product id 01\n");
}

TEST_F(QuendaOpen, ProgramThatCannotBeStartedIsReportedWithItsPath)
{
    // bin/telnet does not exist, so nothing is started.
    const ProgramResult run = quenda({"open", "telnet", "10.0.0.5"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "[Quenda Manager] Cannot start the connection tool " + QString::fromStdString(m_dir.file("bin/telnet")) + "\n");
}

TEST_F(QuendaOpen, BadUsage)
{
    const std::pair<QStringList, const char*> cases[] = {
        {{"open", "ftp", "lab"}, "unknown tool ftp (web, telnet or ssh)"},
        {{"open", "telnet"}, "open takes a tool and one DEVICE"},
        {{"open", "telnet", "lab", "--now"}, "unknown option --now"},
    };
    for (const auto& [arguments, message] : cases) {
        const ProgramResult run = quenda(arguments);
        EXPECT_EQ(run.status, 2) << message;
        EXPECT_TRUE(run.err.contains(message)) << run.err.toStdString();
    }
    EXPECT_EQ(quenda({"open", "telnet", "nobody", "--dry-run"}).err, "[Error] No device nobody in the device table\n");
}

}  // namespace
