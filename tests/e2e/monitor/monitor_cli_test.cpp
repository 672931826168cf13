// quenda monitor end to end against virtual devices in the test's own network namespace:
// the table after one or more poll cycles, the start checks' refusals, polling without end,
// and bad usage. The fleet fails the test on any malformed request.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QProcess>

#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "support/virtual_fleet.h"

namespace quenda {
namespace {

using test::ProgramResult;

// Each line gives a device's address, its MAC address and further fields, with the name the tests
// use as its last word; the third field is the product ID. bench carries the refuse option on port
// 4, the port the tables expect Closed. old and qx are the devices the start checks turn away, and
// wide is the eight-port device.
const QStringList kFleet{
    "127.0.4.1 00:90:e8:40:00:01 52 1.3 1 !port1=loopback !port2=device:4F4B0D0A !port4=refuse bench",
    "127.0.4.2 00:90:e8:40:00:02 52 1.2 1 old",
    "127.0.4.3 00:90:e8:40:00:03 01 2.1 1 qx",
    "127.0.4.4 00:90:e8:40:00:04 93 1.3 2 wide",
};

// The column captions, tab separated and ending in a newline. The JSON test splits this same line
// to get the key names of each port object.
const QString kHeader = "Port Index\tStatus\tHost Mode\tTCP Port\tBaud Rate\tConnections\tTx Bytes\tRx Bytes\n";

// The tests share one fleet and one device table (the probe window takes 5 s).
class MonitorCli : public ::testing::Test {
protected:
    // Runs once for the whole suite. The fleet must be up and the timer scale set before the
    // probe, so the probe and every later quenda run use the same table of four devices.
    static void SetUpTestSuite()
    {
        // Both objects are created here and deleted in TearDownTestSuite. The fleet is built on
        // this folder, so the folder is deleted after it.
        s_dir = new test::TempDir;
        s_fleet = new test::VirtualFleet(*s_dir);
        ASSERT_TRUE(s_fleet->start({.shippedData = true, .devices = kFleet, .failOnMalformed = true}));
        // Set in this process's environment before any quenda run, so the probe and the monitor
        // runs started later inherit the scaled timers.
        qputenv("QUENDA_TIMER_SCALE_PERCENT", "10");
        ASSERT_EQ(quenda({"probe", "--add"}).status, 0);
    }

    static void TearDownTestSuite()
    {
        // With failOnMalformed the fleet's exit code is nonzero once any device got a malformed
        // request, so this one check covers every test of the suite.
        EXPECT_EQ(s_fleet->stop(), 0) << "the fleet saw malformed requests:\n" << s_fleet->errorOutput();
        delete s_fleet;
        delete s_dir;
    }

    // Prepends in reverse order so that the option comes out first: {"monitor", "bench"} becomes
    // {"--dir", folder, "monitor", "bench"}.
    static QStringList withDirectory(QStringList arguments)
    {
        arguments.prepend(QString::fromStdString(s_dir->path()));
        arguments.prepend("--dir");
        return arguments;
    }

    static ProgramResult quenda(const QStringList& arguments)
    {
        return test::runProgram("quenda", withDirectory(arguments));
    }

    static inline test::TempDir* s_dir = nullptr;
    static inline test::VirtualFleet* s_fleet = nullptr;
};

// Without --cycles the table is printed once, and nothing is written to standard error.
TEST_F(MonitorCli, OneCycleGivesTheTable)
{
    const ProgramResult result = quenda({"monitor", "--user", "admin", "--password", "pw", "bench"});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    // One tab-separated row per port of bench, in port order. Port 4, marked refuse in kFleet, is
    // the one that is Closed.
    EXPECT_EQ(result.out, kHeader +
                              "1\tListening\tTCP\t4001\t9600\t0\t0\t0\n"
                              "2\tListening\tTCP\t4002\t9600\t0\t0\t0\n"
                              "3\tListening\tTCP\t4003\t9600\t0\t0\t0\n"
                              "4\tClosed\tTCP\t4004\t9600\t0\t0\t0\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(MonitorCli, SeveralCyclesOfAnEightPortDevice)
{
    // Two cycles still give nine non-empty lines: the header and eight port rows, with port 8
    // last.
    const ProgramResult result = quenda({"monitor", "--user", "admin", "--password", "pw", "wide", "--cycles", "2"});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    const QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 9) << result.out.toStdString();
    EXPECT_EQ(lines[0] + "\n", kHeader);
    EXPECT_TRUE(lines[8].startsWith("8\t")) << lines[8].toStdString();
}

// A refused device ends with status 1 and an empty standard output. An old device's message adds
// the upgrade hint, while a model without the monitor function gets only the first line.
TEST_F(MonitorCli, StartChecksRefuse)
{
    const ProgramResult old = quenda({"monitor", "--user", "admin", "--password", "pw", "old"});
    EXPECT_EQ(old.status, 1);
    EXPECT_EQ(old.out, "");
    EXPECT_EQ(old.err,
              "[] The selected device does not support the monitor function.\nPlease upgrade firmware to use this.\n");

    const ProgramResult model = quenda({"monitor", "--user", "admin", "--password", "pw", "qx"});
    EXPECT_EQ(model.status, 1);
    EXPECT_EQ(model.out, "");
    EXPECT_EQ(model.err, "[] The selected device does not support the monitor function.\n");

    // No credentials are given here; a name missing from the device table is refused with its own
    // error line.
    const ProgramResult unknown = quenda({"monitor", "nobody"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err, "[Error] No device nobody in the device table\n");
}

TEST_F(MonitorCli, BadUsage)
{
    struct Case {
        QStringList arguments;
        const char* message;
    };
    // Usage errors end with status 2 and nothing on standard output. The messages are matched as
    // parts of the error text, so text around them may change. A non-number and a negative count
    // are both refused, since 0 already means no end.
    const Case cases[] = {
        {{"monitor"}, "monitor takes one DEVICE"},
        {{"monitor", "bench", "wide"}, "monitor takes one DEVICE"},
        {{"monitor", "bench", "--cycles", "x"}, "--cycles must be a number of cycles, 0 for no end"},
        {{"monitor", "bench", "--cycles", "-1"}, "--cycles must be a number of cycles, 0 for no end"},
    };
    for (const Case& c : cases) {
        const ProgramResult result = quenda(c.arguments);
        EXPECT_EQ(result.status, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        EXPECT_EQ(result.out, "");
    }
}

// --cycles 0 prints the table after every cycle until it is stopped.
TEST_F(MonitorCli, PollsUntilStopped)
{
    // This run has no end, so it is started as a QProcess that the test reads while it runs and
    // then ends itself. withDirectory adds the same --dir as the other runs get.
    QProcess monitor;
    monitor.start(test::programPath("quenda"),
                  withDirectory({"monitor", "--user", "admin", "--password", "pw", "bench", "--cycles", "0"}));
    ASSERT_TRUE(monitor.waitForStarted());
    QByteArray out;
    // Reads until two headers, that is two printed tables, have come in. It gives up once no
    // output arrives for 10 s.
    while (out.count("Port Index") < 2 && monitor.waitForReadyRead(10000))
        out += monitor.readAllStandardOutput();
    EXPECT_EQ(out.count("Port Index"), 2) << out.toStdString();
    // Still running after two tables shows that --cycles 0 does not stop after a count. terminate
    // sends SIGTERM, and the process must then end within 5 s.
    EXPECT_EQ(monitor.state(), QProcess::Running);
    monitor.terminate();
    EXPECT_TRUE(monitor.waitForFinished(5000));
}

// --json prints the same table as one document: an object per port, named by the column captions.
TEST_F(MonitorCli, JsonHoldsTheTableOfTheTextOutput)
{
    // The text run is the reference: its header captions are the keys and its cells are the
    // expected string values of the JSON document.
    const ProgramResult text = quenda({"monitor", "--user", "admin", "--password", "pw", "bench"});
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
    const ProgramResult json = quenda({"monitor", "--user", "admin", "--password", "pw", "bench", "--json"});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out.toStdString();
    ASSERT_EQ(document.object().keys(), QStringList{"ports"}) << json.out.toStdString();
    const QJsonArray ports = document.object().value("ports").toArray();
    const QStringList lines = text.out.split('\n', Qt::SkipEmptyParts);
    const QStringList captions = lines[0].split('\t');
    // One port object per row below the header, so bench's five lines give four ports.
    ASSERT_EQ(ports.size(), lines.size() - 1);
    for (qsizetype row = 0; row < ports.size(); ++row) {
        const QStringList cells = lines[row + 1].split('\t');
        const QJsonObject port = ports[row].toObject();
        // The object has as many keys as there are captions, so it holds no key beyond the table's
        // columns. Values are compared as strings, numbers included.
        EXPECT_EQ(port.size(), captions.size());
        for (qsizetype column = 0; column < captions.size(); ++column)
            EXPECT_EQ(port.value(captions[column]).toString(), cells[column]) << captions[column].toStdString();
    }
    EXPECT_EQ(ports[3].toObject().value("Status").toString(), "Closed");
    EXPECT_EQ(ports[0].toObject().value("TCP Port").toString(), "4001");

    // --json with --cycles 0 is bad usage: status 2 and no output, even with no credentials given.
    const ProgramResult endless = quenda({"monitor", "bench", "--json", "--cycles", "0"});
    EXPECT_EQ(endless.status, 2);
    EXPECT_TRUE(endless.err.contains("--json needs --cycles above 0")) << endless.err.toStdString();
    EXPECT_EQ(endless.out, "");
}

}  // namespace
}  // namespace quenda
