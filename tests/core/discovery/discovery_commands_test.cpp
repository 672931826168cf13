/*
 * Drives the console probe and quick commands against a simulated device fleet, checking exit
 * codes, the device lines written to the output stream, the countdown and status lines written to
 * the error stream, and what ends up in the row table sink. Each test builds its command context
 * from the fixture's prompter and streams with a 1500 ms window. The streams accumulate across
 * calls, so tests reset them with str("") before a run whose output they compare whole.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "discovery/discovery_commands.h"
#include "support/discovery_fleet.h"
#include "support/recording_prompter.h"
#include "support/row_vector_sink.h"

namespace quenda {
namespace {

class DiscoveryCommands : public ::testing::Test {
protected:
    // ASSERT_TRUE inside a void helper only leaves the helper, so a fleet that fails to start
    // records a failure while the calling test carries on.
    void startFleet() { ASSERT_TRUE(m_devsim.start(test::discoveryFleet())); }

    // The 1500 ms window is what the countdown test expects as its first text, "1.5 s left".
    DiscoveryCommandContext context() { return {m_prompter, {}, m_out, m_err, ProbeTimings{1500}}; }

    test::RecordingPrompter m_prompter;
    test::RowVectorSink m_table;
    std::ostringstream m_out;
    std::ostringstream m_err;
    test::VirtualFleet m_devsim;
};

TEST_F(DiscoveryCommands, ProbePrintsOneLinePerDeviceWithTheTableStatus)
{
    startFleet();
    DeviceRow known;
    known.fields = {"old", "10.0.0.3", "00:90:e8:00:00:03", "49", "0.9", "2", "", "Quick", "STATUS_GET_SUCCESS"};
    m_table.rows.push_back(known);
    auto probeContext = context();
    // With false nothing is added, so the table still holds only the stored row afterwards.
    EXPECT_EQ(runProbeCommand(probeContext, m_table, false), 0);
    // Four lines for five fleet addresses, because the device at .4 shares the MAC of .1 and is
    // listed once; each line ends with the source tag, the status and the interface.
    EXPECT_EQ(m_out.str(),
              "Lab_Rack_1\t127.0.4.1\t00:90:e8:00:00:01\t07\t1.2\t1\t\tprobe\tSTATUS_EMPTY_ID\tlo\n"
              "anonymous device\t127.0.4.2\t00:90:e8:00:00:02\t50\t3.4\t2\t\tprobe\tSTATUS_EMPTY_ID\tlo\n"
              "x\t127.0.4.3\t00:90:e8:00:00:03\t49\t0.9\t2\t\tprobe\tSTATUS_GET_SUCCESS\tlo\n"
              "bad\t127.0.4.5\t00:90:e8:00:00:05\t93\t2.0\t1\t\tprobe\tSTATUS_EMPTY_ID\tlo\n");
    EXPECT_EQ(m_err.str(), "Probing...\n4 devices probed successfully : \n");
    EXPECT_EQ(m_table.rows.size(), 1u);

    m_out.str("");
    m_err.str("");
    EXPECT_EQ(runProbeCommand(probeContext, m_table, true), 0);
    EXPECT_EQ(m_err.str(), "Probing...\n4 devices probed successfully : \n4 devices added successfully : \n");
    ASSERT_EQ(m_table.rows.size(), 4u);
    EXPECT_EQ(m_table.rows[0].field(ColIp), "127.0.4.3");
    EXPECT_EQ(m_table.rows[0].field(ColName), "x");
    EXPECT_EQ(m_table.rows[0].field(ColStatus), "STATUS_GET_SUCCESS");
}

TEST_F(DiscoveryCommands, ProbeWithoutAnswersFails)
{
    // No fleet is started, so nothing answers: exit code 1, nothing on the output stream and an
    // empty table.
    auto probeContext = context();
    EXPECT_EQ(runProbeCommand(probeContext, m_table, true), 1);
    EXPECT_EQ(m_out.str(), "");
    EXPECT_EQ(m_err.str(), "Probing...\nNo device probed : \n");
    EXPECT_TRUE(m_table.rows.empty());
}

TEST(ProbeCountdownText, TenthsRoundedUpAndAnswersCounted)
{
    // Remaining milliseconds are rounded up to tenths, so 4321 gives 4.4 and 1 gives 0.1; zero and
    // negative values give 0.0, and "answer" is singular only for a count of 1.
    EXPECT_EQ(probeCountdownText(5000, 0), "5.0 s left, 0 answers");
    EXPECT_EQ(probeCountdownText(4321, 2), "4.4 s left, 2 answers");
    EXPECT_EQ(probeCountdownText(1, 1), "0.1 s left, 1 answer");
    EXPECT_EQ(probeCountdownText(0, 12), "0.0 s left, 12 answers");
    EXPECT_EQ(probeCountdownText(-5, 0), "0.0 s left, 0 answers");
}

// On a terminal the window shows a line rewritten in place, cleared before the status line,
// so what stays on the screen is what a pipe receives.
TEST_F(DiscoveryCommands, ProbeAndQuickShowACountdownOnATerminal)
{
    startFleet();
    auto probeContext = context();
    probeContext.countdown = true;
    EXPECT_EQ(runProbeCommand(probeContext, m_table, false), 0);
    const std::string probed = m_err.str();
    // rfind at position 0 is a starts-with check: the first countdown follows the header at once
    // and shows the full 1.5 s with no answers.
    EXPECT_EQ(probed.rfind("Probing...\n\r1.5 s left, 0 answers", 0), 0u) << probed;
    EXPECT_NE(probed.find(" s left, 4 answers"), std::string::npos) << probed;
    // Count-down lines, and blank ones where a message box (the checksum error) took its turn.
    const std::regex probeShape("Probing\\.\\.\\.\n(\r(\\d\\.\\d s left, \\d answers? *| *))+\r"
                                "4 devices probed successfully : \n");
    // The match must span the whole stream: after the header only segments led by \r, each a
    // padded countdown or spaces alone, then one last \r before the status line.
    EXPECT_TRUE(std::regex_match(probed, probeShape)) << probed;
    EXPECT_EQ(m_out.str().find('\r'), std::string::npos) << "the device lines are left alone";

    m_err.str("");
    // Nothing answers at .9, so every countdown reads 0 answers, and an all-space segment blanks
    // the line before the failure status.
    EXPECT_EQ(runQuickCommand(probeContext, m_table, "127.0.4.9", false), 1);
    const std::regex quickShape("Probing\\.\\.\\.\n(\r\\d\\.\\d s left, 0 answers *)+\r +\r"
                                "Failed in probing with IP address\\. : \n");
    EXPECT_TRUE(std::regex_match(m_err.str(), quickShape)) << m_err.str();
}

TEST_F(DiscoveryCommands, QuickAddsRefusesAndReportsFailures)
{
    startFleet();
    auto quickContext = context();
    // An octet above 255 is refused with exit code 2, unlike the 1 of a failed probe; it writes
    // nothing to the output stream, as the single line compared below shows.
    EXPECT_EQ(runQuickCommand(quickContext, m_table, "127.0.4.300", true), 2);

    m_err.str("");
    EXPECT_EQ(runQuickCommand(quickContext, m_table, "127.000.004.001", true), 0);
    // A quick line carries the name with spaces, the Quick tag and no interface column, unlike the
    // probe lines.
    EXPECT_EQ(m_out.str(), "Lab Rack 1\t127.0.4.1\t00:90:e8:00:00:01\t07\t1.2\t1\t\tQuick\tSTATUS_EMPTY_ID\n");
    EXPECT_EQ(m_err.str(),
              "Probing...\nSucceeded in probing with IP address : \nDevice added successfully : 127.0.4.1\n");
    ASSERT_EQ(m_table.rows.size(), 1u);

    m_err.str("");
    // Probing the same address again finds its device already in the table and returns 1.
    EXPECT_EQ(runQuickCommand(quickContext, m_table, "127.0.4.1", true), 1);
    EXPECT_NE(m_err.str().find("Device already exist : \n"), std::string::npos) << m_err.str();

    m_err.str("");
    EXPECT_EQ(runQuickCommand(quickContext, m_table, "127.0.4.9", false), 1);
    EXPECT_EQ(m_err.str(), "Probing...\nFailed in probing with IP address. : \n");
}

}  // namespace
}  // namespace quenda
