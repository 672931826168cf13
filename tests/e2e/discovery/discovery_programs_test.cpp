// quenda probe and quenda quick against the virtual fleet, inside a network namespace.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/discovery_fleet.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

// Each test has its own directory and its own fleet. The fleet only answers after startFleet, so a
// test can run quenda while no device answers yet.
class DiscoveryPrograms : public ::testing::Test {
protected:
    // The ASSERT only leaves this helper, so a test goes on after a failed start and fails on its
    // later checks.
    void startFleet() { ASSERT_TRUE(m_devsim.start(test::discoveryFleet())); }

    // The command line is built as "--dir PATH" followed by the given arguments, the same way as
    // in the other suites.
    test::ProgramResult quenda(QStringList arguments)
    {
        arguments.prepend(QString::fromStdString(m_dir.path()));
        arguments.prepend("--dir");
        return test::runProgram("quenda", arguments);
    }

    test::TempDir m_dir;
    test::VirtualFleet m_devsim;
};

TEST_F(DiscoveryPrograms, ProbeAddWritesTheMixedFleetToTheDeviceList)
{
    startFleet();
    // This row was already in the table for MAC ...:03, at another address and under another name.
    m_dir.write("Registration.txt", "old_name 10.0.0.3 00:90:e8:00:00:03 49 0.1 2 Quick STATUS_EMPTY_ID\n");
    const auto run = quenda({"probe", "--add"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // Probe rows have ten tab-separated fields: the seventh is empty and the last is the
    // interface, lo here.
    EXPECT_EQ(run.out.toStdString(),
              "Lab_Rack_1\t127.0.4.1\t00:90:e8:00:00:01\t07\t1.2\t1\t\tprobe\tSTATUS_EMPTY_ID\tlo\n"
              "anonymous device\t127.0.4.2\t00:90:e8:00:00:02\t50\t3.4\t2\t\tprobe\tSTATUS_EMPTY_ID\tlo\n"
              "x\t127.0.4.3\t00:90:e8:00:00:03\t49\t0.9\t2\t\tprobe\tSTATUS_EMPTY_ID\tlo\n"
              "bad\t127.0.4.5\t00:90:e8:00:00:05\t93\t2.0\t1\t\tprobe\tSTATUS_EMPTY_ID\tlo\n");
    // The checksum error only shows on stderr, and four devices are still counted as probed and
    // added.
    EXPECT_EQ(run.err.toStdString(), "Probing...\n[Error] Checksum Error!\n4 devices probed successfully : \n"
                                     "4 devices added successfully : \n");
    // The existing ...:03 row stays first. Its name and address change, while firmware 0.1 and
    // search type Quick are kept, even though 0.9 was probed. The new rows are appended in probe
    // order, with blanks in names written as "_".
    EXPECT_EQ(m_dir.read("Registration.txt"),
              "x 127.0.4.3 00:90:e8:00:00:03 49 0.1 2 Quick STATUS_EMPTY_ID\n"
              "Lab_Rack_1 127.0.4.1 00:90:e8:00:00:01 07 1.2 1 probe STATUS_EMPTY_ID\n"
              "anonymous_device 127.0.4.2 00:90:e8:00:00:02 50 3.4 2 probe STATUS_EMPTY_ID\n"
              "bad 127.0.4.5 00:90:e8:00:00:05 93 2.0 1 probe STATUS_EMPTY_ID\n");
    // A nonzero status from the fleet fails the test, and its error output is shown.
    EXPECT_EQ(m_devsim.stop(), 0) << m_devsim.errorOutput();
}

TEST_F(DiscoveryPrograms, ProbeWithoutAddLeavesTheDeviceListAndNothingFoundFails)
{
    // Before startFleet nothing answers, so the probe fails with status 1 and an empty stdout.
    const auto silent = quenda({"probe"});
    EXPECT_EQ(silent.status, 1);
    EXPECT_EQ(silent.out, "");
    EXPECT_EQ(silent.err.toStdString(), "Probing...\nNo device probed : \n");

    startFleet();
    const auto run = quenda({"probe"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.count('\n'), 4);
    // Without --add the table file is never created.
    EXPECT_FALSE(m_dir.exists("Registration.txt"));
}

TEST_F(DiscoveryPrograms, QuickAddsRefusesAndUpdatesAMovedDevice)
{
    startFleet();
    auto run = quenda({"quick", "127.0.4.1", "--add"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The device line shows the name as reported; the device list file writes its blanks as "_".
    EXPECT_EQ(run.out.toStdString(), "Lab Rack 1\t127.0.4.1\t00:90:e8:00:00:01\t07\t1.2\t1\t\tQuick\tSTATUS_EMPTY_ID\n");
    EXPECT_EQ(run.err.toStdString(),
              "Probing...\nSucceeded in probing with IP address : \nDevice added successfully : 127.0.4.1\n");
    EXPECT_EQ(m_dir.read("Registration.txt"), "Lab_Rack_1 127.0.4.1 00:90:e8:00:00:01 07 1.2 1 Quick STATUS_EMPTY_ID\n");

    // Adding the same device a second time is refused with status 1.
    run = quenda({"quick", "127.0.4.1", "--add"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.indexOf("Device already exist : \n"), -1) << run.err.toStdString();

    // The device answering at 127.0.4.4 has the same MAC: it moved.
    run = quenda({"quick", "127.000.004.004", "--add"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_NE(run.err.indexOf("Device added successfully : 127.0.4.4\n"), -1) << run.err.toStdString();
    EXPECT_EQ(m_dir.read("Registration.txt"), "Lab_Rack_1 127.0.4.4 00:90:e8:00:00:01 07 1.2 1 Quick STATUS_EMPTY_ID\n");

    run = quenda({"quick", "127.0.4.9"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.toStdString(), "Probing...\nFailed in probing with IP address. : \n");

    // An octet over 255 is a usage error, status 2.
    run = quenda({"quick", "127.0.4.300"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.indexOf("not an IPv4 address: 127.0.4.300"), -1);
    EXPECT_EQ(m_devsim.stop(), 0) << m_devsim.errorOutput();
}

// Standard error on a terminal (a pseudo-terminal in raw mode, so that the bytes arrive as
// written): the window counts down on a line of its own, which is cleared for every message
// box and at the end; standard output keeps its device lines.
TEST_F(DiscoveryPrograms, OnATerminalProbeCountsDownOnStderr)
{
    startFleet();
    const test::TerminalRunResult run =
        test::runWithTerminalStderr("quenda", {"--dir", QString::fromStdString(m_dir.path()), "probe"});
    ASSERT_NE(run.status, -1) << "the program did not end";
    const std::string& err = run.terminal;

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.count('\n'), 4);
    EXPECT_EQ(run.pipedErr, "") << "nothing goes to the pipe QProcess gave it";
    // rfind with a start position of 0 works as a prefix test. The countdown starts on its own
    // line, which begins with \r.
    EXPECT_EQ(err.rfind("Probing...\n\r5.0 s left, 0 answers", 0), 0u) << err;
    EXPECT_NE(err.find(" s left, 4 answers"), std::string::npos) << err;
    // After \r the countdown is covered with spaces, and then \r returns to the line start before
    // the message is written.
    EXPECT_TRUE(std::regex_search(err, std::regex("answers? *\r +\r\\[Error\\] Checksum Error!\n"))) << err;
    // The $ anchors the match to the end, so the last countdown is cleared before the final status
    // line.
    EXPECT_TRUE(std::regex_search(err, std::regex("answers *\r +\r4 devices probed successfully : \n$"))) << err;
    EXPECT_EQ(m_devsim.stop(), 0) << m_devsim.errorOutput();
}

}  // namespace
}  // namespace quenda
