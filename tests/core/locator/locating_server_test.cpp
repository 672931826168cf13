/*
 * Drives the locating server with hand-built location reports and checks the locating table, the
 * device table and its file, and the prompter. Most tests call handleDatagram directly; two go
 * through a real UDP socket. The fixture writes a three-row device list into a temporary directory
 * and reads it before each test. The server's clock returns m_now, so a test moves time by
 * changing that field. Notices about unknown records open in the prompter once per quiet time, and
 * repeats within it go to statusChanged.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QUdpSocket>

#include <cstdlib>
#include <ctime>

#include "app/console.h"
#include "locator/locating_server.h"
#include "report_bytes.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

using test::ReportBytes;
using Kind = test::RecordingPrompter::Kind;

constexpr std::time_t kThursday = 1796288707;  // Thu Dec  3 09:05:07 2026 UTC

class LocatingServerTest : public ::testing::Test {
protected:
    // The members, m_server included, are built before this body runs. Registration.txt must be
    // written before readDeviceList loads it. TZ is set to UTC so row times are formatted to match
    // the expected strings.
    LocatingServerTest()
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        m_dir.write("Registration.txt", "gate 10.0.0.5 00:90:e8:00:00:05 50 1.4 2 probe STATUS_EMPTY_ID\n"
                                        "kiln 10.0.0.6 00:90:e8:00:00:06 93 1.3 2 Quick STATUS_EMPTY_ID\n"
                                        "kiln-b 10.0.0.7 00:90:e8:00:00:06 93 1.3 2 Quick STATUS_EMPTY_ID\n");
        m_console.deviceList().readDeviceList();
    }

    // The clock lambda reads m_now at each call, so advancing m_now in a test changes the time
    // stamped on later rows. m_server is built with the default 60000 ms quiet time.
    LocatingServerOptions options(int quietMs = 60000)
    {
        return {quietMs, [this] { return m_now; }};
    }
    const LocatingTableModel& rows() const { return m_server.table(); }
    std::vector<test::RecordingPrompter::Entry> messages() const { return m_prompter.messages(); }

    // Report of the listed device gate, with the MAC of the first Registration.txt row and ports
    // 4001 and 4002. Only the address varies between calls.
    static ReportBytes gate(std::array<uint8_t, 4> ip)
    {
        return std::move(ReportBytes().name("North Gate").model("Ostrin").serial("SN000005").mac({0x00, 0x90, 0xE8, 0, 0, 5}).ip(ip).ports({4001, 4002}));
    }

    test::TempDir m_dir;
    test::RecordingPrompter m_prompter;
    Console m_console{WorkingDirectory(m_dir.path()), m_prompter, [] { return false; }};
    std::time_t m_now = kThursday;
    // Declared after m_console and m_now, so both exist when the server is built and options()
    // runs.
    LocatingServer m_server{m_console.deviceList(), m_console.state().lowerPane, m_console.prompter(), nullptr, options()};
};

TEST_F(LocatingServerTest, ANewMacAddsARowAndTheSameMacUpdatesItAndItsTime)
{
    m_server.handleDatagram(gate({10, 0, 0, 5}).span());
    ASSERT_EQ(rows().count(), 1);
    EXPECT_EQ(rows().rowLine(0),
              "North Gate\tOstrin\tSN000005\t00:90:e8:00:00:05\t10.0.0.5\t4001\t4002\t\t\t\t\t\t\tThu Dec  3 09:05:07 2026");

    // Ten days and 62 seconds on, Thu Dec 3 09:05:07 becomes Sun Dec 13 09:06:09, the time
    // expected below.
    m_now += 10 * 24 * 3600 + 62;
    m_server.handleDatagram(ReportBytes().name("Gate 2").mac({0x00, 0x90, 0xE8, 0, 0, 5}).ip({10, 0, 0, 5}).ports({7001}).span());
    ASSERT_EQ(rows().count(), 1);
    // Fields the report left out become empty; the second port keeps its text.
    EXPECT_EQ(rows().rowLine(0), "Gate 2\t\t\t00:90:e8:00:00:05\t10.0.0.5\t7001\t4002\t\t\t\t\t\t\tSun Dec 13 09:06:09 2026");

    // A MAC not yet seen appends a second row that holds only the MAC and the current time.
    m_server.handleDatagram(ReportBytes().mac({0x00, 0x90, 0xE8, 0, 0, 9}).span());
    ASSERT_EQ(rows().count(), 2);
    EXPECT_EQ(rows().rowLine(1), "\t\t\t00:90:e8:00:00:09\t\t\t\t\t\t\t\t\t\tSun Dec 13 09:06:09 2026");
    EXPECT_TRUE(messages().empty());
}

TEST_F(LocatingServerTest, AKnownDeviceWithAnotherAddressIsCorrectedAndWrittenOut)
{
    QSignalSpy changed(&m_console.devices(), &DeviceTable::dataChanged);
    m_server.handleDatagram(gate({127, 0, 3, 5}).span());
    EXPECT_EQ(m_console.devices().field(0, ColIp), "127.0.3.5");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(m_console.devices().isModified());
    // Writing out keeps every other row and field as read; only gate's address changes.
    ASSERT_TRUE(m_console.deviceList().writeDeviceList());
    EXPECT_EQ(m_dir.read("Registration.txt"),
              "gate 127.0.3.5 00:90:e8:00:00:05 50 1.4 2 probe STATUS_EMPTY_ID\n"
              "kiln 10.0.0.6 00:90:e8:00:00:06 93 1.3 2 Quick STATUS_EMPTY_ID\n"
              "kiln-b 10.0.0.7 00:90:e8:00:00:06 93 1.3 2 Quick STATUS_EMPTY_ID\n");
}

TEST_F(LocatingServerTest, TheSameAddressOrNoAddressChangesNothingInTheDeviceTable)
{
    QSignalSpy changed(&m_console.devices(), &DeviceTable::dataChanged);
    m_server.handleDatagram(gate({10, 0, 0, 5}).span());
    // This report has the same MAC but no address record. Neither report alters the device table,
    // and both land on the single locating row.
    m_server.handleDatagram(ReportBytes().name("no address").mac({0x00, 0x90, 0xE8, 0, 0, 5}).span());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(m_console.devices().isModified());
    EXPECT_EQ(m_console.devices().field(0, ColIp), "10.0.0.5");
    EXPECT_EQ(rows().count(), 1);
}

TEST_F(LocatingServerTest, OnlyTheFirstRowOfTheMacWithAnotherAddressIsCorrected)
{
    // Rows 1 and 2 share a MAC; the report's address is row 1's own, so row 2 is the first
    // row with the MAC and another address.
    m_server.handleDatagram(ReportBytes().mac({0x00, 0x90, 0xE8, 0, 0, 6}).ip({10, 0, 0, 6}).span());
    EXPECT_EQ(m_console.devices().field(1, ColIp), "10.0.0.6");
    EXPECT_EQ(m_console.devices().field(2, ColIp), "10.0.0.6");
}

TEST_F(LocatingServerTest, TheSelectedDeviceRefreshesTheConfigurationViewOnlyWhenItIsShownAndTrusted)
{
    QSignalSpy refresh(&m_server, &LocatingServer::configurationRefreshRequested);
    // Each report uses a new address, so the device table changes every time. Whether a refresh
    // follows then depends only on the selection, the lower pane and the authentication flag.
    m_server.handleDatagram(gate({127, 0, 3, 1}).span());
    EXPECT_EQ(refresh.count(), 0) << "not the selected row";

    m_console.devices().setSelectedRow(0);
    m_server.handleDatagram(gate({127, 0, 3, 2}).span());
    EXPECT_EQ(refresh.count(), 1);

    m_console.setLowerPane(LowerPane::Monitor);
    m_server.handleDatagram(gate({127, 0, 3, 3}).span());
    EXPECT_EQ(refresh.count(), 1) << "the monitor is shown";

    m_console.setLowerPane(LowerPane::Configuration);
    m_console.deviceList().setAuthenticationFailed(true);
    m_server.handleDatagram(gate({127, 0, 3, 4}).span());
    EXPECT_EQ(refresh.count(), 1) << "the device refused the credentials";
    // The address is still corrected while authentication has failed; only the refresh is held
    // back.
    EXPECT_EQ(m_console.devices().field(0, ColIp), "127.0.3.4");

    m_console.deviceList().setAuthenticationFailed(false);
    m_server.handleDatagram(gate({127, 0, 3, 4}).span());
    EXPECT_EQ(refresh.count(), 1) << "the address did not change";
}

TEST_F(LocatingServerTest, UnknownRecordTypesOpenOneNoticeAndThenGoToTheStatus)
{
    QSignalSpy status(&m_server, &LocatingServer::statusChanged);
    // Records are a type byte, a length byte, then the value. This gives type 9 with one byte,
    // then type 10 with length 0, then type 32 with length 0: the three types named in the status
    // text below.
    const auto strange = ReportBytes().raw({0x09, 0x01, 0x00}).name("odd").raw({0x0A, 0x00, 0x20, 0x00}).mac({2, 0, 0, 0, 0, 1});
    m_server.handleDatagram(strange.span(), "127.0.0.9");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].caption, "");
    EXPECT_EQ(messages()[0].text, "Unknown ID");
    EXPECT_EQ(rows().count(), 1) << "the rest of the report still counts";
    EXPECT_EQ(rows().row(0)[0], "odd");

    // The clock stands still inside the 60000 ms quiet time, so each repeat goes to statusChanged
    // instead of the prompter. That gives 50 repeats, 50 signals and no second notice.
    for (int i = 0; i < 50; ++i)
        m_server.handleDatagram(strange.span(), "127.0.0.9");
    EXPECT_EQ(messages().size(), 1u);
    ASSERT_EQ(status.count(), 50);
    EXPECT_EQ(status.last().at(0).toString(), "Unknown ID (record type 9, 10, 32) in a report from 127.0.0.9");
}

TEST(LocatingServerNotice, AfterTheQuietTimeANewNoticeOpens)
{
    test::TempDir dir;
    test::RecordingPrompter prompter;
    Console console{WorkingDirectory(dir.path()), prompter, [] { return false; }};
    // A quiet time of 0 lets every unknown record open its own notice.
    LocatingServer server(console.deviceList(), console.state().lowerPane, console.prompter(), nullptr,
                          {0, [] { return kThursday; }});
    // A record of type 7 with length 0, and no MAC record.
    const auto strange = ReportBytes().raw({0x07, 0x00});
    server.handleDatagram(strange.span());
    server.handleDatagram(strange.span());
    EXPECT_EQ(prompter.messages().size(), 2u);
}

TEST_F(LocatingServerTest, ReportsArriveOverTheSocketWholeEvenPastAHundredBytes)
{
    ASSERT_TRUE(m_server.start(47301));
    EXPECT_TRUE(m_server.isListening());
    QSignalSpy added(&m_server.table(), &LocatingTableModel::rowsInserted);
    QUdpSocket device;
    // Four header bytes, 2 + 150 for the name, 8 for the MAC and 6 for the address make a 170-byte
    // datagram, past the 100 checked below.
    const std::string longName(150, 'x');
    ASSERT_GT(device.writeDatagram(ReportBytes().name(longName).mac({0, 0x90, 0xE8, 1, 2, 3}).ip({127, 0, 0, 1}).datagram(),
                                   QHostAddress::LocalHost, 47301),
              100);
    // Waiting runs the event loop for up to five seconds until the datagram read from the socket
    // inserts a row.
    ASSERT_TRUE(added.wait(5000));
    EXPECT_EQ(rows().row(0)[0], longName);
    EXPECT_EQ(rows().row(0)[3], "00:90:e8:01:02:03");

    // Listening again on another port moves the socket there.
    ASSERT_TRUE(m_server.start(47302));
    device.writeDatagram(ReportBytes().mac({0, 0x90, 0xE8, 1, 2, 4}).datagram(), QHostAddress::LocalHost, 47302);
    ASSERT_TRUE(added.wait(5000));
    EXPECT_EQ(rows().count(), 2);

    // After stop, binding 47302 without sharing succeeds only if the server has released the port.
    m_server.stop();
    EXPECT_FALSE(m_server.isListening());
    QUdpSocket taker;
    EXPECT_TRUE(taker.bind(QHostAddress::AnyIPv4, 47302, QAbstractSocket::DontShareAddress)) << "the port was let go";
}

TEST_F(LocatingServerTest, APortThatCannotBeHadIsReportedWithItsNumber)
{
    QUdpSocket holder;
    // Holding the port exclusively makes the server's bind fail.
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 47303, QAbstractSocket::DontShareAddress));
    EXPECT_FALSE(m_server.start(47303));
    EXPECT_FALSE(m_server.isListening());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].caption, "Error");
    EXPECT_EQ(messages()[0].text,
              "The locating server cannot listen on UDP port 47303.\nThe port is in use by another program.");

    // Port 0 fails the range check and gives its own second line, not the in-use text.
    EXPECT_FALSE(m_server.start(0));
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1].text,
              "The locating server cannot listen on UDP port 0.\nThe port is not a number from 1 to 65535.");
}

}  // namespace
}  // namespace quenda

namespace quenda {
namespace {

TEST_F(LocatingServerTest, TheTableHoldsAsManyDevicesAsTheDeviceTableAndCountsTheRest)
{
    QSignalSpy status(&m_server, &LocatingServer::statusChanged);
    // This sends 703 reports, each MAC built from the index's two low bytes. The last, 702 =
    // 0x2BE, ends in 02:be as in the status text.
    const int reports = LocatingTableModel::kMaxRows + 3;
    for (int i = 0; i < reports; ++i)
        m_server.handleDatagram(
            ReportBytes().mac({2, 0, 0, 0, static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)}).span(), "127.0.0.9");
    EXPECT_EQ(rows().count(), LocatingTableModel::kMaxRows);
    EXPECT_EQ(rows().droppedReports(), 3);
    // Each of the three reports past the limit is counted and announced on the status, not in the
    // prompter.
    ASSERT_EQ(status.count(), 3);
    EXPECT_EQ(status.last().at(0).toString(),
              "The table is full (700 devices): a report of 02:00:00:00:02:be from 127.0.0.9 was left out");
    // Devices already listed are still updated.
    m_server.handleDatagram(ReportBytes().name("again").mac({2, 0, 0, 0, 0, 0}).span());
    EXPECT_EQ(rows().row(0)[0], "again");
    EXPECT_EQ(rows().droppedReports(), 3);
}

TEST_F(LocatingServerTest, AForgedReportMarksTheDeviceAsMovedBesideTheDeviceList)
{
    // The report's address differs from the listed 10.0.0.5. The table takes the new one, and the
    // upper-case MAC with the previous address is written to Registration.moved.txt beside the
    // list.
    m_server.handleDatagram(gate({127, 0, 9, 9}).span(), "127.0.9.9");
    EXPECT_EQ(m_console.devices().field(0, ColIp), "127.0.9.9");
    EXPECT_EQ(m_dir.read("Registration.moved.txt"), "00:90:E8:00:00:05 10.0.0.5\n");
}

}  // namespace
}  // namespace quenda
