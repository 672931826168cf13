/*
 * Exercises the probe session, a timed listening window that turns answers from a simulated fleet,
 * or datagrams handed straight to handleDatagram, into one row per MAC. Tests check the rows, the
 * status text and failed flag, the message boxes recorded by the prompter, the running callback's
 * sequence, and adding ticked rows to a table sink. Signal spies on probingChanged, rowAppended
 * and statusChanged let each test run the event loop until the window closes or a late answer
 * lands.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QUdpSocket>

#include "discovery/probe_session.h"
#include "support/discovery_fleet.h"
#include "support/virtual_fleet.h"
#include "support/recording_prompter.h"
#include "support/row_vector_sink.h"

namespace quenda {
namespace {

// Every wait below allows this window plus a 5 s margin.
constexpr int kWindowMs = 1500;

using test::rowOf;

class ProbeSessionTest : public ::testing::Test {
protected:
    // The callback logs each change of the running state, so one whole window shows up as {true,
    // false}.
    ProbeSessionTest()
        : m_session(m_prompter, [this](bool running) { m_runningChanges.push_back(running); }, ProbeTimings{kWindowMs})
    {
    }

    void runWindow()
    {
        // Created before start so that no emission from the session is missed.
        QSignalSpy finished(&m_session, &ProbeSession::probingChanged);
        QElapsedTimer open;
        open.start();
        m_session.start();
        EXPECT_TRUE(m_session.isProbing());
        EXPECT_GT(m_session.remainingMs(), 0);
        ASSERT_TRUE(finished.wait(kWindowMs + 5000));
        // The first emission caught may be the one that opens the window; if the session is still
        // probing, a second wait catches the one that closes it.
        if (m_session.isProbing()) {
            ASSERT_TRUE(finished.wait(kWindowMs + 5000));
        }
        EXPECT_FALSE(m_session.isProbing());
        // The window is never cut short (a coarse timer may fire up to 5 % early).
        EXPECT_GE(open.elapsed(), kWindowMs);
    }

    // Declared before m_session, so the prompter and the change log are built before the session's
    // constructor receives them.
    test::RecordingPrompter m_prompter;
    std::vector<bool> m_runningChanges;
    ProbeSession m_session;
};

TEST_F(ProbeSessionTest, FindsAMixedFleetOneRowPerMac)
{
    test::VirtualFleet devsim;
    ASSERT_TRUE(devsim.start(test::discoveryFleet()));
    runWindow();

    // Five fleet addresses give four rows, because the device answering at .4 shares the MAC of .1
    // and only the first answer's row stands; the status column stays empty and the source tag is
    // probe.
    std::vector<DeviceRow> expected{
        rowOf({"Lab_Rack_1", "127.0.4.1", "00:90:e8:00:00:01", "07", "1.2", "1", "", "probe", ""}),
        rowOf({"anonymous device", "127.0.4.2", "00:90:e8:00:00:02", "50", "3.4", "2", "", "probe", ""}),
        rowOf({"x", "127.0.4.3", "00:90:e8:00:00:03", "49", "0.9", "2", "", "probe", ""}),
        rowOf({"bad", "127.0.4.5", "00:90:e8:00:00:05", "93", "2.0", "1", "", "probe", ""}),
    };
    // The answers arrive on the loopback interface of the test's namespace.
    for (DeviceRow& row : expected)
        row.setInterfaceName("lo");
    EXPECT_EQ(m_session.rows(), expected);
    const auto messages = m_prompter.messages();
    // The device at .5 answers with a bad checksum: one message box with no icon, and its row is
    // listed anyway.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Error");
    EXPECT_EQ(messages[0].text, "Checksum Error!");
    EXPECT_EQ(messages[0].icon, MessageIcon::None);
    EXPECT_EQ(m_session.statusText(), "4 devices probed successfully : ");
    EXPECT_FALSE(m_session.failed());
    EXPECT_EQ(m_runningChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(devsim.stop(), 0) << devsim.errorOutput();
}

TEST_F(ProbeSessionTest, AddsTickedRowsAndReportsWhenNoneIsTicked)
{
    test::VirtualFleet devsim;
    ASSERT_TRUE(devsim.start(test::discoveryFleet()));
    runWindow();
    ASSERT_EQ(m_session.rows().size(), 4u);

    test::RowVectorSink table;
    // A stored row with the MAC of x but another name, address and version.
    table.rows.push_back(rowOf({"old", "10.0.0.9", "00:90:e8:00:00:03", "49", "0.1", "2", "", "Quick", "STATUS_CORRECT_ID"}));
    m_session.setChecked(0, true);
    m_session.setChecked(2, true);
    // Rows 0 (Lab_Rack_1) and 2 (x) are ticked: the stored row is updated in place, taking the new
    // name and address but keeping its version 0.1, its Quick tag and its status, and Lab_Rack_1
    // is appended with the probe's values and STATUS_EMPTY_ID.
    m_session.addChecked(table);
    EXPECT_EQ(m_session.statusText(), "2 devices added successfully : ");
    EXPECT_FALSE(m_session.failed());
    // Both take the interface the probe heard them on: the loopback interface of the namespace.
    std::vector<DeviceRow> added{
        rowOf({"x", "127.0.4.3", "00:90:e8:00:00:03", "49", "0.1", "2", "", "Quick", "STATUS_CORRECT_ID"}),
        rowOf({"Lab_Rack_1", "127.0.4.1", "00:90:e8:00:00:01", "07", "1.2", "1", "", "probe", "STATUS_EMPTY_ID"}),
    };
    for (DeviceRow& row : added)
        row.setInterfaceName("lo");
    EXPECT_EQ(table.rows, added);
    // Rows stay ticked; adding again changes nothing but still counts them.
    m_session.addChecked(table);
    EXPECT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(m_session.statusText(), "2 devices added successfully : ");

    m_session.setAllChecked(true);
    // With all four ticked, the two already present are matched by MAC and not duplicated, the
    // other two are appended, and all four are counted.
    m_session.addChecked(table);
    EXPECT_EQ(m_session.statusText(), "4 devices added successfully : ");
    EXPECT_EQ(table.rows.size(), 4u);

    m_session.setAllChecked(false);
    m_session.addChecked(table);
    // With nothing ticked the status says so and failed() turns true.
    EXPECT_EQ(m_session.statusText(), "No device selected : ");
    EXPECT_TRUE(m_session.failed());
}

TEST_F(ProbeSessionTest, NoAnswerIsReportedAndLateAnswersAreStillListed)
{
    // No fleet runs, so the window closes empty and the session reports failure.
    runWindow();
    EXPECT_TRUE(m_session.rows().empty());
    EXPECT_EQ(m_session.statusText(), "No device probed : ");
    EXPECT_TRUE(m_session.failed());

    // An answer after the window, from a device at 127.0.4.7 (protocol 1, product 01, "late").
    const QByteArray late("\x03\xA8\x16\xDA\x00\x90\xE8\x00\x00\x07\x01\x01\x00\x04late\x00\x00", 20);
    // The checksum is rebuilt from the first 18 bytes as their unsigned byte sum, appended low
    // byte then high byte in place of the literal's last two; a sum of 0x0312, for instance,
    // appends 0x12 then 0x03.
    QByteArray withChecksum = late.left(18);
    unsigned sum = 0;
    for (const char c : withChecksum)
        sum += static_cast<uint8_t>(c);
    withChecksum.append(static_cast<char>(sum & 0xFF)).append(static_cast<char>((sum >> 8) & 0xFF));
    QUdpSocket device;
    ASSERT_TRUE(device.bind(QHostAddress("127.0.4.7"), 2002));
    QSignalSpy appended(&m_session, &ProbeSession::rowAppended);
    // The answer goes to the session's own port after the window has closed; the session still
    // receives it and appends a row.
    device.writeDatagram(withChecksum, QHostAddress::LocalHost, m_session.localPort());
    ASSERT_TRUE(appended.wait(3000));
    DeviceRow lateRow = rowOf({"late", "127.0.4.7", "00:90:e8:00:00:07", "01", "1.0", "1", "4", "probe", ""});
    lateRow.setInterfaceName("lo");
    EXPECT_EQ(m_session.rows().at(0), lateRow);
    // A correct checksum brings up no message box.
    EXPECT_TRUE(m_prompter.messages().empty());
}

TEST_F(ProbeSessionTest, OneChecksumBoxPerProbeAndTheRestCountedInTheStatusLine)
{
    // Answers from "127.0.4.8" with a wrong checksum (00 00), each with another MAC.
    const auto forged = [](char macEnd) {
        QByteArray answer("\x03\xA8\x16\xDA\x00\x90\xE8\x00\x00\x00\x01\x01\x00\x03" "bad\x00\x00", 19);
        answer[9] = macEnd;
        return answer;
    };
    QUdpSocket device;
    ASSERT_TRUE(device.bind(QHostAddress("127.0.4.8"), 2002));
    QSignalSpy probing(&m_session, &ProbeSession::probingChanged);
    QSignalSpy appended(&m_session, &ProbeSession::rowAppended);
    m_session.start();
    // Four bad answers sent while the window is open.
    for (char macEnd = 0x10; macEnd < 0x14; ++macEnd)
        device.writeDatagram(forged(macEnd), QHostAddress::LocalHost, m_session.localPort());
    // All four rows must be in before the wait for the window's end.
    while (appended.count() < 4)
        ASSERT_TRUE(appended.wait(kWindowMs + 5000));
    ASSERT_TRUE(probing.wait(kWindowMs + 5000));
    EXPECT_EQ(m_session.rows().size(), 4u);
    // Only the first bad checksum raises a box; the next three are only counted in the status
    // line.
    ASSERT_EQ(m_prompter.messages().size(), 1u);
    EXPECT_EQ(m_prompter.messages()[0].text, "Checksum Error!");
    EXPECT_EQ(m_session.statusText(), "4 devices probed successfully : 3 more answers with a checksum error");

    // A late bad answer is listed and counted too; still no second box.
    QSignalSpy status(&m_session, &ProbeSession::statusChanged);
    device.writeDatagram(forged(0x14), QHostAddress::LocalHost, m_session.localPort());
    // A late bad answer after the window still emits statusChanged and raises the count to 4.
    ASSERT_TRUE(status.wait(3000));
    EXPECT_EQ(m_session.rows().size(), 5u);
    EXPECT_EQ(m_prompter.messages().size(), 1u);
    EXPECT_EQ(m_session.statusText(), "4 devices probed successfully : 4 more answers with a checksum error");
}

TEST_F(ProbeSessionTest, RowsFromBadChecksumsAreCappedAndTheRestToldInTheStatusLine)
{
    QSignalSpy probing(&m_session, &ProbeSession::probingChanged);
    m_session.start();
    const size_t cap = ProbeListing::kMaxBadChecksumRows;
    for (size_t i = 0; i < cap + 4; ++i) {
        QByteArray answer("\x03\xA8\x16\xDA\x02\x00\x00\x00\x00\x00\x01\x01\x00\x03" "bad\x00\x00", 19);
        answer[9] = static_cast<char>(i);
        // handleDatagram is fed directly, with no socket, and each answer differs at index 9, so
        // every one is a new MAC.
        m_session.handleDatagram(answer, "127.0.4.8");
    }
    ASSERT_TRUE(probing.wait(kWindowMs + 5000));
    // Worked: cap + 4 answers, and the expected text ties the cap to 16, so 20 answers give 16
    // rows, 4 left out, and 19 counted beyond the one shown in the box.
    EXPECT_EQ(m_session.rows().size(), cap);
    EXPECT_EQ(m_session.answersLeftOut(), 4u);
    EXPECT_EQ(m_session.statusText(), "16 devices probed successfully : 19 more answers with a checksum error (4 not listed)");
    EXPECT_EQ(m_prompter.messages().size(), 1u);
}

TEST_F(ProbeSessionTest, EveryWindowLastsItsFullPeriod)
{
    // Three windows in a row on one session: each must open, run its full period and close again.
    for (int i = 0; i < 3; ++i)
        runWindow();
}

TEST_F(ProbeSessionTest, DatagramsThatAreNotAnswersAreIgnored)
{
    m_session.handleDatagram(QByteArray("\x03\xA8\x16\xDD\x00\x90\xE8\x00\x00\x07\x01\x01\x00\x00\x00\x00", 16), "127.0.0.9");
    m_session.handleDatagram(QByteArray("\x03\xA8\x16\xDA\x00\x90\xE8\x00\x00\x07\x01\x01\x00\x09" "ab", 16), "127.0.0.9");
    m_session.handleDatagram(QByteArray(), "127.0.0.9");
    // Neither the malformed datagrams nor the empty one make a row or reach the prompter.
    EXPECT_TRUE(m_session.rows().empty());
    EXPECT_TRUE(m_prompter.entries().empty());
}

// Limited to named interfaces: devices answer through the loopback interface of the test's
// namespace and are listed with it; an interface that cannot be used is named in the status
// line, and a probe through none of them finds nothing.
TEST_F(ProbeSessionTest, ProbeThroughNamedInterfacesListsTheInterfaceAndNamesTheSkippedOnes)
{
    test::VirtualFleet devsim;
    ASSERT_TRUE(devsim.start(test::discoveryFleet()));
    // The session's own interface list is extended with a made-up interface that is down.
    std::vector<NetworkInterfaceInfo> interfaces = m_session.interfaces();
    interfaces.push_back({.name = "down9", .index = 999, .up = false, .canBroadcast = true, .hasIpv4 = true});
    m_session.setInterfaces(interfaces);

    struct Case {
        std::vector<std::string> names;
        size_t rows;
        std::string status;
    };
    const Case cases[] = {
        {{"lo"}, 4, "4 devices probed successfully : "},
        {{"lo", "down9", "nosuch0"}, 4, "4 devices probed successfully : skipped down9 (down), nosuch0 (unknown interface) : "},
        {{"down9"}, 0, "No device probed : skipped down9 (down) : "},
    };
    for (const Case& c : cases) {
        QSignalSpy finished(&m_session, &ProbeSession::probingChanged);
        // start with names limits the probe to those interfaces; each run replaces the previous
        // rows, since the count falls to 0 in the last case.
        m_session.start(c.names);
        ASSERT_TRUE(finished.wait(kWindowMs + 5000));
        if (m_session.isProbing()) {
            ASSERT_TRUE(finished.wait(kWindowMs + 5000));
        }
        ASSERT_EQ(m_session.rows().size(), c.rows) << c.status;
        // The twin answering from 127.0.4.1 and 127.0.4.4 is one row.
        for (const DeviceRow& row : m_session.rows())
            EXPECT_EQ(row.interfaceName(), "lo") << row.field(ColMac);
        EXPECT_EQ(m_session.statusText(), c.status);
        // failed() is true exactly when no row was found, whatever was skipped.
        EXPECT_EQ(m_session.failed(), c.rows == 0);
    }
    EXPECT_EQ(devsim.stop(), 0) << devsim.errorOutput();
}

TEST_F(ProbeSessionTest, TheFirstAnswersInterfaceIsKeptForADeviceHeardTwice)
{
    test::VirtualFleet devsim;
    // A fleet of a single device at 127.0.4.7.
    ASSERT_TRUE(devsim.start({.devices = {"127.0.4.7 00:90:e8:00:00:07 07 1.2 1 solo"}}));
    // The answer as it arrives, captured from the wire and handed in again through two interfaces.
    QUdpSocket socket;
    ASSERT_TRUE(socket.bind(QHostAddress::AnyIPv4, 0));
    // These four bytes sent to port 2002 are the request this fleet answers; its reply is kept as
    // raw bytes.
    const char probe[] = {0x03, static_cast<char>(0xA8), 0x16, static_cast<char>(0xDA)};
    socket.writeDatagram(probe, sizeof probe, QHostAddress("127.0.4.7"), 2002);
    QSignalSpy arrived(&socket, &QUdpSocket::readyRead);
    // The reply may already be waiting before the spy exists, so the pending check comes first.
    ASSERT_TRUE(socket.hasPendingDatagrams() || arrived.wait(5000));
    const QByteArray answer = socket.receiveDatagram().data();

    // One answer fed twice with different sources and interfaces must give a single row that keeps
    // the first source and interface.
    m_session.handleDatagram(answer, "127.10.0.7", "qsite1");
    m_session.handleDatagram(answer, "127.11.0.7", "qsite2");
    ASSERT_EQ(m_session.rows().size(), 1u);
    EXPECT_EQ(m_session.rows()[0].field(ColIp), "127.10.0.7");
    EXPECT_EQ(m_session.rows()[0].interfaceName(), "qsite1");
    EXPECT_EQ(devsim.stop(), 0) << devsim.errorOutput();
}

}  // namespace
}  // namespace quenda
