/*
 * Starts the quenda traps receiver in a temporary folder on a fixed port, feeds it traps from the
 * system's snmptrap or from quenda-devsim, and checks what it prints and logs. The fixture writes
 * settings that enable the receiver with community tavrin. It gives both processes the port and a
 * private snmptrap state folder through their environment. Its helpers are used in order:
 * startReceiver waits for the Listening line on standard error, snmptrap sends one trap that must
 * succeed, and finishReceiver waits for the receiver to end with status 0 and returns its standard
 * output. Texts are compared after withoutTimes masks every timestamp. The last tests kill the
 * receiver during a storm, or run it over a tiny file system, to check that logs keep only whole
 * records.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpSocket>

#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "support/virtual_fleet.h"

namespace quenda {
namespace {

// The receiver learns this port through QUENDA_TRAP_PORT, and senders reach it through m_target.
constexpr int kPort = 16263;

// `quenda traps` in a working folder, fed by the snmptrap program of the system.
class TrapPrograms : public ::testing::Test {
protected:
    TrapPrograms()
    {
        // Enables trap receiving with community tavrin. The file is written straight into the
        // folder, so the settings command's range checks play no part.
        m_dir.write("settings.txt", "Enable\r\ntavrin\r\n\r\n\r\n\r\n\r\nDisable\r\n4000\r\n1");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUENDA_TRAP_PORT", QString::number(kPort));
        // snmptrap keeps its state files here rather than in the system's folder.
        environment.insert("SNMP_PERSISTENT_DIR", QString::fromStdString(m_dir.file("snmp-state")));
        m_receiver.setProcessEnvironment(environment);
        m_sender.setProcessEnvironment(environment);
    }
    // A receiver still running after a failed test is killed here, so it does not outlive the
    // test.
    ~TrapPrograms() override
    {
        if (m_receiver.state() != QProcess::NotRunning) {
            m_receiver.kill();
            m_receiver.waitForFinished();
        }
    }

    // Starts the receiver and waits until it listens.
    void startReceiver(const QStringList& arguments)
    {
        m_receiver.start(test::programPath("quenda"), QStringList{"--dir", QString::fromStdString(m_dir.path()), "traps"} + arguments);
        ASSERT_TRUE(m_receiver.waitForStarted(10000));
        // Standard error is made the read channel, so waitForReadyRead wakes when the receiver
        // writes there.
        m_receiver.setReadChannel(QProcess::StandardError);
        // m_listening keeps everything read so far. It must be cleared before the receiver is
        // started again, or this loop ends at once on the old Listening text.
        while (!m_listening.contains("Listening")) {
            ASSERT_TRUE(m_receiver.waitForReadyRead(10000)) << m_listening.toStdString();
            m_listening += QString::fromUtf8(m_receiver.readAllStandardError());
        }
    }
    void snmptrap(const QStringList& arguments)
    {
        const QString program = QStandardPaths::findExecutable("snmptrap");
        // Fails the test rather than skipping it when snmptrap is not on the path.
        ASSERT_FALSE(program.isEmpty()) << "snmptrap is missing: run scripts/setup";
        m_sender.start(program, arguments);
        ASSERT_TRUE(m_sender.waitForFinished(20000));
        ASSERT_EQ(m_sender.exitCode(), 0) << m_sender.readAllStandardError().toStdString();
    }
    QString finishReceiver()
    {
        // Waits up to 20 seconds for the receiver to end by itself, which these tests arrange
        // through --count and --for.
        EXPECT_TRUE(m_receiver.waitForFinished(20000));
        EXPECT_EQ(m_receiver.exitCode(), 0) << m_receiver.readAllStandardError().toStdString();
        return QString::fromUtf8(m_receiver.readAllStandardOutput());
    }
    // The record text with each "Time : " line's 24 characters checked and replaced by <time>.
    static std::string withoutTimes(const std::string& text)
    {
        // For example, "Time : Sat Dec 12 10:00:00 2026 \r\n" becomes "Time : <time> \r\n". The
        // captured line ending is kept, so CRLF and LF texts both stay comparable.
        static const QRegularExpression time("Time : [A-Z][a-z]{2} [A-Z][a-z]{2} [0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] "
                                             "[0-9]{4} (\r?\n)");
        QString result = QString::fromStdString(text);
        result.replace(time, "Time : <time> \\1");
        return result.toStdString();
    }
    // The daily file name for the current UTC day, for example 20261212.txt.
    static std::string today() { return QDateTime::currentDateTimeUtc().toString("yyyyMMdd").toStdString() + ".txt"; }

    const QString m_target = QString("127.0.0.1:%1").arg(kPort);
    test::TempDir m_dir;
    QProcess m_receiver;
    QProcess m_sender;
    QString m_listening;
};

// Expected log records with their times already masked. The version 1 record carries an enterprise
// line that the version 2 record lacks.
const std::string kVersion1Record = " \r\n[ Trap-V1 ]\r\n"
                                    "IP : 127.0.0.1\r\n"
                                    "SysUpTime : 0:00:45.67\r\n"
                                    "TrapOID : Login Failure Notification\r\n"
                                    "Login Name : intruder\r\n"
                                    "SnmpTrapEnterprise : Login Traps\r\n"
                                    "Time : <time> \r\n";
const std::string kVersion2Record = " \r\n[ Trap-V2 ]\r\n"
                                    "IP : 127.0.0.1\r\n"
                                    "SysUpTime : 0:20:34.56\r\n"
                                    "TrapOID : Port Event Alarm Notification\r\n"
                                    "Port : 3\r\n"
                                    "Port Title : Rack 3\r\n"
                                    "Port Alarm Description : DCD lost\r\n"
                                    "Time : <time> \r\n";

TEST_F(TrapPrograms, Version1And2cTrapsOfAKnownDeviceAreLoggedTwiceAndTheWrongCommunityIsIgnored)
{
    m_dir.write("Registration.txt", "lab 127.0.0.1 00:90:e8:00:00:01 07 1.2 1 Quick STATUS_EMPTY_ID\n");
    startReceiver({"--count", "2", "--for", "30"});
    // Community public differs from the configured tavrin, so this trap is not counted, and
    // --count 2 waits for the next two.
    snmptrap({"-v", "2c", "-c", "public", m_target, "100", "1.3.6.1.6.3.1.1.5.3"});
    // A version 1 trap takes the enterprise, agent address, generic and specific trap numbers and
    // the uptime in hundredths of a second. So 4567 shows as SysUpTime 0:00:45.67.
    snmptrap({"-v", "1", "-c", "tavrin", m_target, "1.3.6.1.4.1.40731.1.6.2.1", "127.0.0.1", "6", "2", "4567",
              "1.3.6.1.4.1.40731.1.6.1.4", "s", "intruder"});
    // For 2c the first value is the uptime: 123456 hundredths make 1234.56 seconds, shown as
    // 0:20:34.56. The three bindings become the port, title and description lines.
    snmptrap({"-v", "2c", "-c", "tavrin", m_target, "123456", "1.3.6.1.4.1.40731.1.6.2.2.0.1",
              "1.3.6.1.4.1.40731.1.6.1.1", "i", "3", "1.3.6.1.4.1.40731.1.6.1.2", "s", "Rack 3",
              "1.3.6.1.4.1.40731.1.6.1.3", "s", "DCD lost"});
    const QString printed = finishReceiver();

    const std::string expected = kVersion1Record + kVersion2Record;
    // The registered address puts each record both in the device's folder, with the MAC's colons
    // turned into dashes, and in the top-level daily file, and none under others.
    EXPECT_EQ(withoutTimes(m_dir.read("trap/00-90-e8-00-00-01/" + today())), expected);
    EXPECT_EQ(withoutTimes(m_dir.read("trap/" + today())), expected);
    EXPECT_FALSE(m_dir.exists("trap/others"));
    std::string printedExpected = expected;
    std::erase(printedExpected, '\r');
    // The printed copy is the logged text with its CRs removed.
    EXPECT_EQ(withoutTimes(printed.toStdString()), withoutTimes(printedExpected));
}

TEST_F(TrapPrograms, AnUnknownSenderIsLoggedUnderOthersOnly)
{
    m_dir.write("Registration.txt", "lab 127.0.0.2 00:90:e8:00:00:02 07 1.2 1 Quick STATUS_EMPTY_ID\n");
    startReceiver({"--count", "1", "--for", "30"});
    snmptrap({"-v", "1", "-c", "tavrin", m_target, "1.3.6.1.4.1.40731.1.6.2.1", "127.0.0.1", "6", "2", "4567",
              "1.3.6.1.4.1.40731.1.6.1.4", "s", "intruder"});
    finishReceiver();
    EXPECT_EQ(withoutTimes(m_dir.read("trap/others/" + today())), kVersion1Record);
    EXPECT_FALSE(m_dir.exists("trap/" + today()));
    EXPECT_FALSE(m_dir.exists("trap/00-90-e8-00-00-02"));
}

TEST_F(TrapPrograms, DevsimSendsLoginAndPortEventTrapsOfBothVersions)
{
    startReceiver({"--count", "3", "--for", "30"});
    const test::ProgramResult sent = test::runProgram(
        "quenda-devsim", {"--send-traps", m_target, "--trap-community", "tavrin", "--trap-sources", "1"});
    ASSERT_EQ(sent.status, 0) << sent.err.toStdString();
    const QString printed = finishReceiver();
    EXPECT_EQ(withoutTimes(printed.toStdString()),
              " \n[ Trap-V2 ]\nIP : 127.0.0.10\nSysUpTime : 0:00:00.00\nTrapOID : Login Success Notification\n"
              "Login Name : admin\nTime : <time> \n"
              " \n[ Trap-V1 ]\nIP : 127.0.0.10\nSysUpTime : 0:00:00.00\nTrapOID : Login Failure Notification\n"
              "Login Name : intruder\nSnmpTrapEnterprise : Login Traps\nTime : <time> \n"
              " \n[ Trap-V2 ]\nIP : 127.0.0.10\nSysUpTime : 0:00:00.00\nTrapOID : Port Event Alarm Notification\n"
              "Port : 1\nPort Title : Port 1\nPort Alarm Description : DCD changed\nTime : <time> \n");
}

TEST_F(TrapPrograms, DevsimDevicesSendLoginTrapsWhenTheyCheckCredentials)
{
    test::VirtualFleet fleet{m_dir};
    // The fleet device accepts only the user admin with the password pw.
    ASSERT_TRUE(fleet.start({.shippedData = true,
                             .devices = {"127.0.3.1 00:90:e8:20:00:01 03 2.1 1 !user=admin !password=pw little"},
                             .options = {"--send-traps", m_target, "--trap-community", "tavrin", "--trap-version", "2c"}}));
    const QStringList directory{"--dir", QString::fromStdString(m_dir.path())};
    // Shortens the timers of the probe and get runs. The variable is unset before the receiver is
    // awaited, so later runs in this process use normal timing.
    qputenv("QUENDA_TIMER_SCALE_PERCENT", "10");
    // probe --add registers the device, which is why its traps are logged in its MAC folder, as
    // checked at the end.
    ASSERT_EQ(test::runProgram("quenda", directory + QStringList{"probe", "--add"}).status, 0);
    startReceiver({"--count", "2", "--for", "30"});
    // The get results are not checked. Only the login traps matter: the wrong password is tried
    // first, then the right one.
    test::runProgram("quenda", directory + QStringList{"get", "00:90:e8:20:00:01", "--class", "1", "--user", "admin", "--password", "wrong"});
    test::runProgram("quenda", directory + QStringList{"get", "00:90:e8:20:00:01", "--class", "1", "--user", "admin", "--password", "pw"});
    qunsetenv("QUENDA_TIMER_SCALE_PERCENT");
    const QString printed = finishReceiver();
    EXPECT_EQ(withoutTimes(printed.toStdString()),
              " \n[ Trap-V2 ]\nIP : 127.0.3.1\nSysUpTime : 0:00:00.00\nTrapOID : Login Failure Notification\n"
              "Login Name : admin\nTime : <time> \n"
              " \n[ Trap-V2 ]\nIP : 127.0.3.1\nSysUpTime : 0:00:00.00\nTrapOID : Login Success Notification\n"
              "Login Name : admin\nTime : <time> \n");
    EXPECT_TRUE(m_dir.exists("trap/00-90-e8-20-00-01/" + today()));
}

TEST_F(TrapPrograms, DevsimDevicesSendPortEventTrapsWhenSerialClientsComeAndGo)
{
    test::VirtualFleet fleet{m_dir};
    ASSERT_TRUE(fleet.start({.shippedData = true,
                             .devices = {"127.0.3.2 00:90:e8:20:00:02 03 2.1 1 !port1=loopback wire"},
                             .options = {"--send-traps", m_target, "--trap-community", "tavrin", "--trap-version", "2c"}}));
    startReceiver({"--count", "2", "--for", "30"});
    QTcpSocket client;
    // A connection to port 4001 of this device is expected to raise traps for Port 1.
    client.connectToHost("127.0.3.2", 4001);
    ASSERT_TRUE(client.waitForConnected(5000)) << client.errorString().toStdString();
    // The echo of a byte shows the device has taken the connection before it is closed.
    client.write("x");
    ASSERT_TRUE(client.waitForReadyRead(5000));
    client.disconnectFromHost();
    const std::string printed = withoutTimes(finishReceiver().toStdString());
    const std::string connected = "TrapOID : Port Event Alarm Notification\nPort : 1\nPort Title : Port 1\n"
                                  "Port Alarm Description : Connected\n";
    const std::string disconnected = "TrapOID : Port Event Alarm Notification\nPort : 1\nPort Title : Port 1\n"
                                     "Port Alarm Description : Disconnected\n";
    EXPECT_NE(printed.find("IP : 127.0.3.2\n"), std::string::npos) << printed;
    ASSERT_NE(printed.find(connected), std::string::npos) << printed;
    // Searching from the position of the Connected trap requires the Disconnected trap to come
    // after it.
    EXPECT_NE(printed.find(disconnected, printed.find(connected)), std::string::npos) << printed;
}

TEST_F(TrapPrograms, CountsAndTimesBeyondWhatTheTimerHoldsAreUsageErrors)
{
    // Each value is a usage error: too large for the timer, not finite, zero, negative, not a
    // number or with trailing characters.
    for (const QStringList& arguments : {QStringList{"--for", "3000000"}, QStringList{"--for", "1e300"}, QStringList{"--for", "inf"},
                                         QStringList{"--count", "1e300"}, QStringList{"--for", "0"}, QStringList{"--for", "-5"},
                                         QStringList{"--count", "nan"}, QStringList{"--for", "2x"}}) {
        const test::ProgramResult result =
            test::runProgram("quenda", QStringList{"--dir", QString::fromStdString(m_dir.path()), "traps"} + arguments, {}, 20000);
        EXPECT_EQ(result.status, 2) << arguments.join(' ').toStdString() << result.err.toStdString();
    }
}

TEST_F(TrapPrograms, ADroppedCountIsPrintedAtTheEnd)
{
    startReceiver({"--count", "1", "--for", "30"});
    snmptrap({"-v", "2c", "-c", "tavrin", m_target, "100", "1.3.6.1.6.3.1.1.5.3"});
    finishReceiver();
    // Standard error is still unread here, because finishReceiver reads it only when the exit code
    // check fails.
    EXPECT_TRUE(m_receiver.readAllStandardError().contains("Traps dropped: 0\n"));
}

// The count of places of a text in another.
size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // Each new search starts one past the last match, so overlapping places count: "aa" occurs
    // twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(TrapPrograms, AReceiverKilledDuringAStormLeavesOnlyWholeRecordsForTheNextRun)
{
    // Five rounds, because where the kill lands within a write differs from run to run.
    for (int round = 0; round < 5; ++round) {
        // Each round starts with no trap folder, so only this round's writes are checked. No
        // Registration.txt exists, so every trap lands under others.
        std::filesystem::remove_all(m_dir.file("trap"));
        m_listening.clear();
        // Without --count, the receiver keeps logging until it is killed.
        startReceiver({"--for", "60"});
        QProcess sender;
        sender.start(test::programPath("quenda-devsim"), {"--send-traps", m_target, "--trap-community", "tavrin",
                                                          "--trap-sources", "1", "--trap-load", "20000"});
        // Killed as soon as the first records are printed, while the storm goes on.
        m_receiver.setReadChannel(QProcess::StandardOutput);
        // Ready standard output means at least one record has already been printed.
        ASSERT_TRUE(m_receiver.waitForReadyRead(20000)) << round;
        m_receiver.kill();
        ASSERT_TRUE(m_receiver.waitForFinished(10000));
        ASSERT_TRUE(sender.waitForFinished(30000));
        // A write cut short by the kill can leave a record's start at the end of the log; the
        // next run cuts it away before it appends.
        m_listening.clear();
        startReceiver({"--count", "1", "--for", "30"});
        snmptrap({"-v", "2c", "-c", "tavrin", m_target, "100", "1.3.6.1.6.3.1.1.5.3"});
        finishReceiver();
        const std::string written = m_dir.read("trap/others/" + today());
        // Equal counts of record starts and Time lines mean no partial record is left. The last
        // three bytes " \r\n" close a Time line.
        EXPECT_EQ(occurrences(written, "[ Trap-V"), occurrences(written, "\r\nTime : ")) << round;
        ASSERT_GE(written.size(), 3u) << round;
        EXPECT_EQ(written.substr(written.size() - 3), " \r\n") << round;
    }
}

TEST_F(TrapPrograms, AFullDiskIsReportedOncePerFileLeavesWholeRecordsAndFailsTheRun)
{
    // The trap folder is a tiny file system of the receiver's own mount namespace; what the
    // receiver wrote there is copied out when it ends.
    std::filesystem::create_directory(m_dir.file("trap"));
    // $1 is the folder, and after shift the rest is the quenda command. An 8k tmpfs is mounted
    // over the trap folder, with exit 99 if the mount fails. The command's status is kept, and the
    // others logs are copied to written.txt, outside the mount, before the namespace ends.
    const char* script = "dir=$1; shift; mount -t tmpfs -o size=8k tmpfs \"$dir/trap\" || exit 99; \"$@\"; status=$?; "
                         "cat \"$dir\"/trap/others/*.txt > \"$dir/written.txt\"; exit $status";
    // unshare -m gives the shell its own mount namespace, so the tmpfs is seen only by the
    // receiver. "sh" fills $0 of the script.
    m_receiver.start("unshare", {"-m", "sh", "-c", script, "sh", QString::fromStdString(m_dir.path()), test::programPath("quenda"),
                                 "--dir", QString::fromStdString(m_dir.path()), "traps", "--count", "200", "--for", "60"});
    ASSERT_TRUE(m_receiver.waitForStarted(10000));
    m_receiver.setReadChannel(QProcess::StandardError);
    // The same wait as in startReceiver, written inline because the receiver is started through
    // unshare here.
    while (!m_listening.contains("Listening")) {
        ASSERT_TRUE(m_receiver.waitForReadyRead(10000)) << m_listening.toStdString();
        m_listening += QString::fromUtf8(m_receiver.readAllStandardError());
    }
    // Two hundred traps are sent at rate 2000, which is more than the 8k mount can hold.
    const test::ProgramResult sent =
        test::runProgram("quenda-devsim", {"--send-traps", m_target, "--trap-community", "tavrin", "--trap-sources", "1",
                                           "--trap-load", "200", "--trap-rate", "2000"});
    ASSERT_EQ(sent.status, 0) << sent.err.toStdString();
    ASSERT_TRUE(m_receiver.waitForFinished(30000));
    const QString err = m_listening + QString::fromUtf8(m_receiver.readAllStandardError());
    // The run fails with status 1, yet all 200 traps are still printed, and the write error is
    // reported only once, naming the file.
    EXPECT_EQ(m_receiver.exitCode(), 1) << err.toStdString();
    EXPECT_EQ(QString::fromUtf8(m_receiver.readAllStandardOutput()).count("[ Trap-V"), 200);
    EXPECT_EQ(err.count("File could not be written."), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("trap/others/" + QString::fromStdString(today()) + "\nFile could not be written.")) << err.toStdString();
    const std::string written = m_dir.read("written.txt");
    EXPECT_GT(occurrences(written, "[ Trap-V"), 0u);
    // Some records, but not all of them, reached the disk, and they end as whole records with
    // matching counts.
    EXPECT_LT(occurrences(written, "[ Trap-V"), 200u);
    EXPECT_EQ(occurrences(written, "[ Trap-V"), occurrences(written, "\r\nTime : "));
    EXPECT_EQ(written.substr(written.size() - 3), " \r\n");
}

}  // namespace
}  // namespace quenda
