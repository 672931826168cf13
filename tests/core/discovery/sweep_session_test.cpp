/*
 * Checks the sweep session, which sends requests to every address of a range, paced at two every
 * 10 ms here, listens for the window and lists each answering MAC once. The fixture starts the
 * simulated fleet in SetUp, and sweep() waits on probingChanged until the window closes. Tests
 * check the listed rows, the progressChanged reports of probed and found counts, and addAll into
 * table sinks, including one that fills up.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "discovery/sweep_session.h"
#include "support/discovery_fleet.h"
#include "support/recording_prompter.h"
#include "support/row_vector_sink.h"

namespace quenda {
namespace {

constexpr int kWindowMs = 1500;

using test::rowOf;

class SweepSessionTest : public ::testing::Test {
protected:
    SweepSessionTest()
        : m_session(m_prompter, [this](bool running) { m_runningChanges.push_back(running); }, ProbeTimings{kWindowMs},
                    SweepPacing{2, 10})
    {
    }

    void SetUp() override { ASSERT_TRUE(m_devsim.start(test::discoveryFleet())); }

    void sweep(const char* range)
    {
        QSignalSpy finished(&m_session, &SweepSession::probingChanged);
        // The parsed range is dereferenced straight away, so the helper is only given ranges that
        // parse.
        m_session.start(*parseAddressRange(range).range);
        EXPECT_TRUE(m_session.isProbing());
        EXPECT_EQ(m_session.statusText(), "Probing...");
        // A 10 s margin, wider than the other sessions' 5 s.
        ASSERT_TRUE(finished.wait(kWindowMs + 10000));
        if (m_session.isProbing()) {
            ASSERT_TRUE(finished.wait(kWindowMs + 10000));
        }
    }

    test::RecordingPrompter m_prompter;
    std::vector<bool> m_runningChanges;
    SweepSession m_session;
    test::VirtualFleet m_devsim;
};

// The discovery fleet at 127.0.4.1 to .5: the device at .4 is the one at .1 again (one row,
// the first answer's), .5 answers with a wrong checksum (one message, listed anyway).
TEST_F(SweepSessionTest, ListsEachDeviceOnceWithPacedProgressAndAddsThemAll)
{
    QSignalSpy progress(&m_session, &SweepSession::progressChanged);
    QSignalSpy appended(&m_session, &SweepSession::rowAppended);
    sweep("127.0.4.0/29");

    // Rows carry the Quick tag, where the probe session uses probe.
    EXPECT_EQ(m_session.rows(),
              (std::vector<DeviceRow>{
                  rowOf({"Lab_Rack_1", "127.0.4.1", "00:90:e8:00:00:01", "07", "1.2", "1", "", "Quick", ""}),
                  rowOf({"anonymous device", "127.0.4.2", "00:90:e8:00:00:02", "50", "3.4", "2", "", "Quick", ""}),
                  rowOf({"x", "127.0.4.3", "00:90:e8:00:00:03", "49", "0.9", "2", "", "Quick", ""}),
                  rowOf({"bad", "127.0.4.5", "00:90:e8:00:00:05", "93", "2.0", "1", "", "Quick", ""}),
              }));
    EXPECT_EQ(appended.count(), 4);
    EXPECT_EQ(m_session.statusText(), "4 devices probed successfully : ");
    EXPECT_FALSE(m_session.failed());
    EXPECT_EQ(m_runningChanges, (std::vector<bool>{true, false}));
    ASSERT_EQ(m_prompter.messages().size(), 1u);
    EXPECT_EQ(m_prompter.messages()[0].text, "Checksum Error!");

    // Two requests every 10 ms: the probed count grows by two up to all eight addresses.
    std::vector<int> probed;
    // Reports may repeat a count, so only changes are kept: a /29 holds eight addresses, .0 to .7,
    // probed two at a time, giving 0, 2, 4, 6, 8.
    for (const QList<QVariant>& report : progress)
        if (probed.empty() || probed.back() != report.at(0).toInt())
            probed.push_back(report.at(0).toInt());
    EXPECT_EQ(probed, (std::vector<int>{0, 2, 4, 6, 8}));
    // The second argument of each report is the number of devices found.
    EXPECT_EQ(progress.last().at(1).toInt(), 4);
    EXPECT_EQ(sweepProgressText(8, 8, 4), "8 of 8 addresses probed, 4 devices found");
    // Singular forms for counts of one.
    EXPECT_EQ(sweepProgressText(1, 1, 1), "1 of 1 address probed, 1 device found");

    // The device at .3 is known under another name and address: it takes the new ones only.
    test::RowVectorSink table;
    table.rows.push_back(rowOf({"old", "10.0.0.3", "00:90:e8:00:00:03", "49", "0.1", "2", "", "probe", "STATUS_CORRECT_ID"}));
    m_session.addAll(table);
    EXPECT_EQ(m_session.statusText(), "4 devices added successfully : ");
    ASSERT_EQ(table.rows.size(), 4u);
    EXPECT_EQ(table.rows[0],
              rowOf({"x", "127.0.4.3", "00:90:e8:00:00:03", "49", "0.1", "2", "", "probe", "STATUS_CORRECT_ID"}));
    EXPECT_EQ(table.rows[1],
              rowOf({"Lab_Rack_1", "127.0.4.1", "00:90:e8:00:00:01", "07", "1.2", "1", "", "Quick", "STATUS_EMPTY_ID"}));
    EXPECT_EQ(m_devsim.stop(), 0) << m_devsim.errorOutput();
}

TEST_F(SweepSessionTest, ARangeWithoutDevicesFailsAndAddsNothing)
{
    sweep("127.0.5.1-127.0.5.3");
    EXPECT_TRUE(m_session.rows().empty());
    // All three addresses count as probed even though none answered.
    EXPECT_EQ(m_session.probedCount(), 3);
    EXPECT_EQ(m_session.statusText(), "No device probed : ");
    EXPECT_TRUE(m_session.failed());
    test::RowVectorSink table;
    // Adding from an empty sweep leaves the table empty and the failure flag set.
    m_session.addAll(table);
    EXPECT_TRUE(table.rows.empty());
    EXPECT_TRUE(m_session.failed());

    // A full table takes what it can; the rest is refused with the table-full message.
    sweep("127.0.4.1-127.0.4.3");
    // A sink built with 1 holds one row: the other two devices are refused with an Error box, and
    // the status counts only the one added.
    test::RowVectorSink small(1);
    m_session.addAll(small);
    EXPECT_EQ(small.rows.size(), 1u);
    EXPECT_EQ(m_session.statusText(), "1 device added successfully : ");
    ASSERT_FALSE(m_prompter.messages().empty());
    EXPECT_EQ(m_prompter.messages().back().caption, "Error");
    EXPECT_EQ(m_devsim.stop(), 0) << m_devsim.errorOutput();
}

}  // namespace
}  // namespace quenda
