/*
 * Checks the quick-connect session, which probes one IPv4 address for one window and shows the
 * answer as fields, against the simulated fleet started in SetUp. probe() waits on probingChanged
 * until the window is over; add() then writes to a table sink, and its result tells apart a new
 * row, a device already stored, a changed address and nothing to add.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>

#include "discovery/quick_connect_session.h"
#include "support/discovery_fleet.h"
#include "support/recording_prompter.h"
#include "support/row_vector_sink.h"

namespace quenda {
namespace {

constexpr int kWindowMs = 1500;

class QuickConnectTest : public ::testing::Test {
protected:
    QuickConnectTest()
        : m_session(m_prompter, [this](bool running) { m_runningChanges.push_back(running); }, ProbeTimings{kWindowMs})
    {
    }

    // An ASSERT failure in SetUp stops the test before its body runs.
    void SetUp() override { ASSERT_TRUE(m_devsim.start(test::discoveryFleet())); }

    void probe(std::array<uint8_t, 4> octets)
    {
        QSignalSpy finished(&m_session, &QuickConnectSession::probingChanged);
        // Right after start the status reads "Probing..." and isProbing is true; then the helper
        // waits for the window to close, twice if the first emission caught is the opening one.
        m_session.start(octets);
        EXPECT_TRUE(m_session.isProbing());
        EXPECT_EQ(m_session.statusText(), "Probing...");
        ASSERT_TRUE(finished.wait(kWindowMs + 5000));
        if (m_session.isProbing()) {
            ASSERT_TRUE(finished.wait(kWindowMs + 5000));
        }
    }

    test::RecordingPrompter m_prompter;
    std::vector<bool> m_runningChanges;
    QuickConnectSession m_session;
    test::VirtualFleet m_devsim;
    test::RowVectorSink m_table;
};

TEST_F(QuickConnectTest, AddsRefusesAndUpdatesAMovedDevice)
{
    // hasProbed stays false until a first probe has finished.
    EXPECT_FALSE(m_session.hasProbed());
    probe({127, 0, 4, 1});
    EXPECT_TRUE(m_session.hasProbed());
    EXPECT_EQ(m_session.statusText(), "Succeeded in probing with IP address : ");
    const QuickConnectFields& shown = m_session.fields();
    // The name is shown with spaces, where the probe listing shows Lab_Rack_1.
    EXPECT_EQ(shown.name, "Lab Rack 1");
    EXPECT_EQ(shown.mac, "00:90:e8:00:00:01");
    EXPECT_EQ(shown.productId, "07");
    EXPECT_EQ(shown.version, "1.2");
    EXPECT_EQ(shown.protocolVersion, "1");
    EXPECT_EQ(m_runningChanges, (std::vector<bool>{true, false}));

    QSignalSpy cleared(&m_session, &QuickConnectSession::addressFieldCleared);
    // A successful add clears the shown fields, emits addressFieldCleared once and relabels the
    // address entry for the next device.
    EXPECT_EQ(m_session.add(m_table), QuickAddResult::Added);
    EXPECT_EQ(m_session.statusText(), "Device added successfully : 127.0.4.1");
    EXPECT_EQ(m_session.addressLabel(), "Enter new IP Address");
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_TRUE(m_session.fields().name.empty());
    ASSERT_EQ(m_table.rows.size(), 1u);
    // The stored row takes the Quick tag and STATUS_EMPTY_ID.
    EXPECT_EQ(m_table.rows[0].fields, (std::array<std::string, 9>{"Lab Rack 1", "127.0.4.1", "00:90:e8:00:00:01", "07", "1.2",
                                                                  "1", "", "Quick", "STATUS_EMPTY_ID"}));

    probe({127, 0, 4, 1});
    // The same MAC is already in the table, so the add is refused and the session reports failure.
    EXPECT_EQ(m_session.add(m_table), QuickAddResult::AlreadyExists);
    EXPECT_EQ(m_session.statusText(), "Device already exist : ");
    EXPECT_TRUE(m_session.failed());
    // A second "Add" does nothing until the next "Start".
    EXPECT_EQ(m_session.add(m_table), QuickAddResult::Nothing);

    // The same device (same MAC) now answers at another address.
    probe({127, 0, 4, 4});
    // The fleet's device at .4 shares the MAC of .1, so the stored row changes its address and no
    // second row is added.
    EXPECT_EQ(m_session.add(m_table), QuickAddResult::AddressUpdated);
    EXPECT_EQ(m_session.statusText(), "Device added successfully : 127.0.4.4");
    ASSERT_EQ(m_table.rows.size(), 1u);
    EXPECT_EQ(m_table.rows[0].field(ColIp), "127.0.4.4");
    // No prompter entry of any kind for these answers.
    EXPECT_TRUE(m_prompter.entries().empty());
    EXPECT_EQ(m_devsim.stop(), 0) << m_devsim.errorOutput();
}

TEST_F(QuickConnectTest, NoAnswerEmptyNameAndWrongChecksum)
{
    QElapsedTimer open;
    open.start();
    probe({127, 0, 4, 9});
    // The window is never cut short (a coarse timer may fire up to 5 % early).
    EXPECT_GE(open.elapsed(), kWindowMs);
    EXPECT_EQ(m_session.statusText(), "Failed in probing with IP address. : ");
    EXPECT_TRUE(m_session.failed());
    // After a failed probe there is nothing to add.
    EXPECT_EQ(m_session.add(m_table), QuickAddResult::Nothing);

    // An empty name is shown empty (no "anonymous device") and cannot be added.
    probe({127, 0, 4, 2});
    EXPECT_EQ(m_session.fields().name, "");
    EXPECT_EQ(m_session.fields().productId, "50");
    // A device with an empty name cannot be added.
    EXPECT_EQ(m_session.add(m_table), QuickAddResult::Nothing);
    EXPECT_TRUE(m_table.rows.empty());

    probe({127, 0, 4, 5});
    EXPECT_EQ(m_session.fields().name, "bad");
    const auto messages = m_prompter.messages();
    // The bad checksum at .5 raises one box, yet its fields are shown and it can still be added.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Error");
    EXPECT_EQ(messages[0].text, "Checksum Error!");
    EXPECT_EQ(m_session.add(m_table), QuickAddResult::Added);
    EXPECT_EQ(m_devsim.stop(), 0) << m_devsim.errorOutput();
}

}  // namespace
}  // namespace quenda
