// quenda locate against the virtual fleet's location reports, inside a network namespace.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QUdpSocket>

#include "support/program_runner.h"
#include "support/shipped_data.h"
#include "support/temp_dir.h"
#include "support/virtual_fleet.h"

namespace quenda {
namespace {

// The names include spaces and an empty name given as "". As the expected tables show, product 01
// reports four ports, 03 and 50 one each, and 93 eight. The fourth device carries a !reboot token
// and is the one the moved-device test reboots.
const QStringList kFleet{
    "127.0.5.1 00:90:e8:00:05:01 01 2.1 1 Lab Rack 1",
    "127.0.5.2 00:90:e8:00:05:02 03 2.1 2 \"\"",
    "127.0.5.3 00:90:e8:00:05:03 93 1.3 2 kiln",
    "127.0.5.4 00:90:e8:00:05:04 50 1.4 2 !reboot=0.5 North Gate",
};

// The 24-character time of the last column.
const QRegularExpression kTimeColumn("\t[A-Z][a-z]{2} [A-Z][a-z]{2} [ 123]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}$");

class LocateProgram : public ::testing::Test {
protected:
    void startFleet(QStringList extra = {})
    {
        ASSERT_TRUE(m_devsim.start({.devices = kFleet,
                                    .failOnMalformed = true,
                                    .options = QStringList{"--locate", "127.0.0.1:47400", "--locate-every", "0.5"} + extra}));
    }
    // Puts --dir and the folder ahead of the arguments. The arguments are taken by value, so the
    // caller's list stays as it was.
    test::ProgramResult quenda(const test::TempDir& dir, QStringList arguments)
    {
        arguments.prepend(QString::fromStdString(dir.path()));
        arguments.prepend("--dir");
        return test::runProgram("quenda", arguments);
    }
    // The lines of the output without their time column, which is checked on its own.
    static QStringList withoutTimes(const QString& out)
    {
        // Each line must end in a time column. Removing that column leaves text that can be
        // compared exactly.
        QStringList lines = out.split('\n', Qt::SkipEmptyParts);
        for (QString& line : lines) {
            EXPECT_TRUE(kTimeColumn.match(line).hasMatch()) << line.toStdString();
            line.remove(kTimeColumn);
        }
        return lines;
    }

    test::TempDir m_dir;
    test::VirtualFleet m_devsim;
};

TEST_F(LocateProgram, ListsEveryReportingDeviceOnceWithItsPorts)
{
    startFleet();
    // Three seconds span several rounds of reports, yet each device appears once, in fleet order.
    // The columns are name, model, serial, MAC and address, then eight port columns, empty past
    // the device's ports.
    const auto run = quenda(m_dir, {"locate", "--port", "47400", "--for", "3"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.err.toStdString(), "Listening on UDP port 47400\n");
    EXPECT_EQ(withoutTimes(run.out),
              (QStringList{"Lab Rack 1\tQX400\tSN000501\t00:90:e8:00:05:01\t127.0.5.1\t4001\t4002\t4003\t4004\t\t\t\t",
                           "\tQX100\tSN000502\t00:90:e8:00:05:02\t127.0.5.2\t4001\t\t\t\t\t\t\t",
                           "kiln\tVerrin\tSN000503\t00:90:e8:00:05:03\t127.0.5.3\t4001\t4002\t4003\t4004\t4005\t4006\t4007\t4008",
                           "North Gate\tOstrin\tSN000504\t00:90:e8:00:05:04\t127.0.5.4\t4001\t\t\t\t\t\t\t"}));
    // Locating without a device list does not create one.
    EXPECT_FALSE(m_dir.exists("Registration.txt"));
    EXPECT_EQ(m_devsim.stop(), 0) << m_devsim.errorOutput();
}

TEST_F(LocateProgram, APortFromTheSettingsAndNobodyReportingFails)
{
    // With no --port, the port comes from settings.txt, here 47401. Nobody reports within half a
    // second, so the status is 1 and nothing is printed.
    m_dir.write("settings.txt", "Disable\r\npublic\r\n\r\n\r\n\r\n\r\nEnable\r\n47401\r\n3");
    const auto run = quenda(m_dir, {"locate", "--for", "0.5"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.toStdString(), "Listening on UDP port 47401\n");

    const auto bad = quenda(m_dir, {"locate", "--port", "0"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.err.contains("--port needs a port number from 1 to 65535")) << bad.err.toStdString();
}

TEST_F(LocateProgram, APortInUseIsReportedWithItsNumber)
{
    // The first run holds port 47402. Waiting for its first standard error output, the Listening
    // line, makes sure the port is taken before the second run tries it.
    QProcess holder;
    holder.start(test::programPath("quenda"), {"--dir", QString::fromStdString(m_dir.path()), "locate", "--port",
                                                "47402", "--for", "20"});
    holder.setReadChannel(QProcess::StandardError);
    ASSERT_TRUE(holder.waitForReadyRead(5000));
    const auto run = quenda(m_dir, {"locate", "--port", "47402", "--for", "1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.toStdString(),
              "[Error] The locating server cannot listen on UDP port 47402.\nThe port is in use by another program.\n");
    EXPECT_EQ(run.out, "");
    holder.terminate();
    ASSERT_TRUE(holder.waitForFinished(5000));
    // Terminated before anyone reported, the holder also ends with status 1.
    EXPECT_EQ(holder.exitCode(), 1) << "interrupted with nobody reporting";
}

TEST_F(LocateProgram, ADeviceThatMovedIsCorrectedInTheDeviceList)
{
    // The list knows kiln at an old address, and the gate at the address it reports.
    m_dir.write("Registration.txt", "kiln 10.1.1.3 00:90:e8:00:05:03 93 1.3 2 probe STATUS_EMPTY_ID\n"
                                    "North_Gate 127.0.5.4 00:90:e8:00:05:04 50 1.4 2 Quick STATUS_EMPTY_ID\n");
    startFleet();
    auto run = quenda(m_dir, {"locate", "--port", "47400", "--for", "1.5"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(m_dir.read("Registration.txt"), "kiln 127.0.5.3 00:90:e8:00:05:03 93 1.3 2 probe STATUS_EMPTY_ID\n"
                                              "North_Gate 127.0.5.4 00:90:e8:00:05:04 50 1.4 2 Quick STATUS_EMPTY_ID\n");

    // The gate gets a new IP address and reboots; once up again it reports the new one.
    QProcess locate;
    // This run listens for four seconds in the background. Meanwhile another folder, with the
    // shipped data and a list of its own, sets the gate's 3.1.2 and reboots it.
    locate.start(test::programPath("quenda"), {"--dir", QString::fromStdString(m_dir.path()), "locate", "--port",
                                                "47400", "--for", "4"});
    locate.setReadChannel(QProcess::StandardError);
    ASSERT_TRUE(locate.waitForReadyRead(5000));
    test::TempDir operatorDir;
    test::copyShippedData(operatorDir.path());
    operatorDir.write("Registration.txt", "North_Gate 127.0.5.4 00:90:e8:00:05:04 50 1.4 2 Quick STATUS_EMPTY_ID\n");
    // Addressed by IP and run in operatorDir, so only locate writes the list in m_dir.
    const auto set = quenda(operatorDir, {"set", "127.0.5.4", "3.1.2=127.0.9.4", "--yes", "--reboot", "--user", "u",
                                          "--password", "p"});
    ASSERT_EQ(set.status, 0) << set.err.toStdString();
    ASSERT_TRUE(locate.waitForFinished(15000));
    EXPECT_EQ(locate.exitCode(), 0);
    const QString out = QString::fromUtf8(locate.readAllStandardOutput());
    EXPECT_TRUE(out.contains("North Gate\tOstrin\tSN000504\t00:90:e8:00:05:04\t127.0.9.4\t4001\t")) << out.toStdString();
    // Only the gate moves; kiln keeps the address the first run gave it.
    EXPECT_EQ(m_dir.read("Registration.txt"), "kiln 127.0.5.3 00:90:e8:00:05:03 93 1.3 2 probe STATUS_EMPTY_ID\n"
                                              "North_Gate 127.0.9.4 00:90:e8:00:05:04 50 1.4 2 Quick STATUS_EMPTY_ID\n");
    EXPECT_EQ(m_devsim.stop(), 0) << m_devsim.errorOutput();
}

// --json: one object per reporting device, named by the column captions.
TEST_F(LocateProgram, JsonNamesEveryColumnByItsCaption)
{
    startFleet();
    const auto run = quenda(m_dir, {"locate", "--port", "47400", "--for", "3", "--json"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    ASSERT_EQ(document.object().keys(), QStringList{"locations"}) << run.out.toStdString();
    const QJsonArray devices = document.object().value("locations").toArray();
    // One object per device, in fleet order, so index 2 is kiln and index 1 is the unnamed device.
    ASSERT_EQ(devices.size(), 4) << run.out.toStdString();
    const QJsonObject kiln = devices[2].toObject();
    // Five named columns, eight ports and Modified Time make 14 keys.
    EXPECT_EQ(kiln.size(), 14);
    EXPECT_EQ(kiln.value("Device Name").toString(), "kiln");
    EXPECT_EQ(kiln.value("Model Name").toString(), "Verrin");
    EXPECT_EQ(kiln.value("Serial Number").toString(), "SN000503");
    EXPECT_EQ(kiln.value("Mac Address").toString(), "00:90:e8:00:05:03");
    EXPECT_EQ(kiln.value("IP Address").toString(), "127.0.5.3");
    EXPECT_EQ(kiln.value("Port 1").toString(), "4001");
    EXPECT_EQ(kiln.value("Port 8").toString(), "4008");
    // The tab is added so that the column pattern, which starts with one, can match the bare
    // value.
    EXPECT_TRUE(kTimeColumn.match("\t" + kiln.value("Modified Time").toString()).hasMatch());
    const QJsonObject anonymous = devices[1].toObject();
    EXPECT_EQ(anonymous.value("Device Name").toString(), "");
    // The unnamed device has one port, so Port 2 is empty.
    EXPECT_EQ(anonymous.value("Port 2").toString(), "");
    EXPECT_EQ(m_devsim.stop(), 0) << m_devsim.errorOutput();
}

}  // namespace
}  // namespace quenda

namespace quenda {
namespace {

// A flood of junk reports (an unknown record type, a new MAC each) gives a few notice lines,
// not one per report, and a table of at most 700 devices with the rest counted.
TEST(LocateFlood, JunkReportsGiveOneLinePerBurstAndABoundedTable)
{
    test::TempDir dir;
    QProcess locate;
    // A three-second run on port 47410 in an empty folder.
    locate.start(test::programPath("quenda"),
                 {"--dir", QString::fromStdString(dir.path()), "locate", "--port", "47410", "--for", "3"});
    // The first standard error output is the Listening line, so reports are sent only once the
    // port is bound.
    QSignalSpy listening(&locate, &QProcess::readyReadStandardError);
    ASSERT_TRUE(listening.wait(10000));
    QUdpSocket sender;
    constexpr int kReports = 2000;
    // The last two bytes of each report carry i, high byte first, so no two of the 2000 reports
    // are alike.
    for (int i = 0; i < kReports; ++i) {
        const char report[] = {'\xF1', '\xAA', '\xAA', '\xBC', 0x09, 0x00, 0x04, 0x06, 0x02, 0x00, 0x00, 0x00,
                               static_cast<char>(i >> 8), static_cast<char>(i)};
        ASSERT_EQ(sender.writeDatagram(report, sizeof report, QHostAddress::LocalHost, 47410),
                  static_cast<qint64>(sizeof report));
    }
    ASSERT_TRUE(locate.waitForFinished(30000));
    EXPECT_EQ(locate.exitCode(), 0);
    const QString out = QString::fromUtf8(locate.readAllStandardOutput());
    const QString err = QString::fromUtf8(locate.readAllStandardError());
    // The table stops at 700 devices.
    EXPECT_EQ(out.count('\n'), 700);
    const QStringList lines = err.split('\n', Qt::SkipEmptyParts);
    // Repeated notices are folded: the first is printed, later ones are counted in a "... and N
    // more" line, and the last line counts the reports left out of the full table.
    EXPECT_LE(lines.size(), 8) << err.toStdString();
    EXPECT_EQ(lines.value(0), "Listening on UDP port 47410");
    EXPECT_EQ(lines.value(1), "[] Unknown ID");
    EXPECT_TRUE(err.contains(QRegularExpression("\\.\\.\\. and \\d+ more notices like it \\(the last: ")))
        << err.toStdString();
    EXPECT_TRUE(lines.value(lines.size() - 1)
                    .contains(QRegularExpression("^quenda: \\d+ reports of new devices left out: the table is full "
                                                 "\\(700 devices\\)$")))
        << err.toStdString();
}

}  // namespace
}  // namespace quenda

namespace quenda {
namespace {

// One forged report moves a registered device to the sender's address. The device list
// follows it, but the stored user name and password go there only with --trust-moved.
TEST(LocateForgedReport, StoredCredentialsDoNotFollowAReportUnasked)
{
    // Set in this process so the quenda runs started below inherit it, and unset at the end of the
    // test.
    qputenv("QUENDA_TIMER_SCALE_PERCENT", "10");
    test::TempDir dir;
    test::copyShippedData(dir.path());
    // Added by address (Quick Connect), so requests go to its address rather than by broadcast.
    dir.write("Registration.txt", "gate 127.0.5.1 00:90:e8:00:00:05 50 1.4 2 Quick STATUS_CORRECT_ID\n");
    // pwd.ini stores the user admin and the password s3cret for the gate's MAC. These are the
    // credentials whose destination the rest of the test follows.
    dir.write("pwd.ini", "\r\n[1]\r\nMAC : 00:90:E8:00:00:05 \r\nID : admin \r\nPassword : s3cret \r\n");
    const QStringList inDir{"--dir", QString::fromStdString(dir.path())};

    QProcess locate;
    // A one-second locate run; the report is sent once its Listening line appears.
    locate.start(test::programPath("quenda"), inDir + QStringList{"locate", "--port", "47420", "--for", "1"});
    QSignalSpy listening(&locate, &QProcess::readyReadStandardError);
    ASSERT_TRUE(listening.wait(10000));
    QUdpSocket forger;
    ASSERT_TRUE(forger.bind(QHostAddress("127.0.9.9"), 0));
    const char report[] = {'\xF1', '\xAA', '\xAA', '\xBC', 0x04, 0x06, 0x00, '\x90', '\xE8', 0x00, 0x00, 0x05,
                           0x05, 0x04, 127, 0, 9, 9};
    ASSERT_EQ(forger.writeDatagram(report, sizeof report, QHostAddress::LocalHost, 47420),
              static_cast<qint64>(sizeof report));
    ASSERT_TRUE(locate.waitForFinished(10000));
    // One report is enough to move the gate in the list. Registration.moved.txt keeps the gate's
    // MAC with the address it had before.
    EXPECT_EQ(dir.read("Registration.txt"), "gate 127.0.9.9 00:90:e8:00:00:05 50 1.4 2 Quick STATUS_CORRECT_ID\n");
    EXPECT_EQ(dir.read("Registration.moved.txt"), "00:90:E8:00:00:05 127.0.5.1\n");

    // Whatever listens at the reported address.
    QUdpSocket attacker;
    // Port 2002 at the reported address catches whatever quenda sends there.
    ASSERT_TRUE(attacker.bind(QHostAddress("127.0.9.9"), 2002));
    // --yes does not answer this question. With no terminal, the get stops with status 1 before
    // sending anything, and the moved record stays.
    const test::ProgramResult asked = test::runProgram("quenda", inDir + QStringList{"get", "gate", "--yes"});
    EXPECT_EQ(asked.status, 1);
    EXPECT_TRUE(asked.err.startsWith("[Warning] The address of gate (00:90:e8:00:00:05) was changed to 127.0.9.9 by a "
                                     "location report, which anyone on the network can send; it was 127.0.5.1.\n"
                                     "Send the stored user name and password to 127.0.9.9?\n"
                                     "quenda: no terminal: use --trust-moved\n"))
        << asked.err.toStdString();
    EXPECT_FALSE(attacker.hasPendingDatagrams()) << "nothing was sent there";
    EXPECT_EQ(dir.read("Registration.moved.txt"), "00:90:E8:00:00:05 127.0.5.1\n");

    // --trust-moved sends the request, stored password included, to the new address. Nothing
    // answers there, so the status is still 1, and the moved record is cleared.
    const test::ProgramResult trusted = test::runProgram("quenda", inDir + QStringList{"get", "gate", "--trust-moved"});
    EXPECT_EQ(trusted.status, 1) << "nobody answers there";
    EXPECT_TRUE(trusted.err.contains("Failed in connecting to [gate : 127.0.9.9]")) << trusted.err.toStdString();
    ASSERT_TRUE(attacker.hasPendingDatagrams());
    QByteArray request(static_cast<int>(attacker.pendingDatagramSize()), '\0');
    attacker.readDatagram(request.data(), request.size());
    EXPECT_TRUE(request.contains("s3cret")) << "the operator trusted the address";
    EXPECT_EQ(dir.read("Registration.moved.txt"), "");
    qunsetenv("QUENDA_TIMER_SCALE_PERCENT");
}

}  // namespace
}  // namespace quenda
