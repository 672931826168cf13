// quenda diagnose end to end against virtual devices in the test's own network namespace:
// the report lines, the exit status and the settings file it leaves behind.
#include <gtest/gtest.h>

#include "support/diagnosis_fleet.h"
#include "support/program_runner.h"
#include "support/shipped_data.h"

namespace quenda {
namespace {

using test::DiagnosisFleet;
using test::ProgramResult;

// Each test runs against one fleet that belongs to the whole suite, held in s_fleet. Anything a
// diagnose run saves in the fleet's directory stays there for the tests that come after it.
class DiagnoseCli : public test::DiagnosisFleetSuite {
protected:
    // The order is required. The base setup creates s_fleet first. The environment variable and
    // the shipped files must be in place before the quick --add run, which adds the device at
    // DiagnosisFleet::kBench to the device table that later runs look up.
    static void SetUpTestSuite()
    {
        DiagnosisFleetSuite::SetUpTestSuite();
        // An ASSERT inside a static function only leaves that function, so a missing fleet stops
        // the rest of this setup.
        ASSERT_TRUE(s_fleet);
        qputenv("QUENDA_TIMER_SCALE_PERCENT", "20");
        // The monitor poll reads the configuration first (the firmware version decides).
        test::copyShippedData(s_fleet->dir.path(), {"loopTestData.txt", "prodid.ini", "Lumat_1.3.dcf"});
        // If this registration fails, every diagnose run below would fail its device lookup, so a
        // nonzero status is fatal here.
        ASSERT_EQ(quenda({"quick", DiagnosisFleet::kBench, "--add"}).status, 0);
    }

    // The arguments are taken by value and prepended in reverse, so the command line becomes
    // "--dir PATH" followed by the caller's arguments. The caller's list is left unchanged.
    static ProgramResult quenda(QStringList arguments)
    {
        arguments.prepend(QString::fromStdString(s_fleet->dir.path()));
        arguments.prepend("--dir");
        return test::runProgram("quenda", arguments);
    }

};

TEST_F(DiagnoseCli, DeviceDataIsReportedAndRemembered)
{
    // Spaces in --data are dropped. The three pairs "41 42 43" become 3 sent bytes, reported as
    // 414243.
    const ProgramResult result =
        quenda({"diagnose", "bench", "2", "--data", "41 42 43", "--host-mode", "TCP", "--tcp-port", "4002"});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    // Each check line has three tab-separated fields: check name, verdict and message. The sent
    // and received lines give a byte count and uppercase hex. Received 4 matches its 8 hex digits.
    EXPECT_EQ(result.out,
              "ping\tpass\tPing O.K\n"
              "tcp\tpass\tTCP Connection Success\n"
              "data\tpass\tData Transfer to Device Succeeded\n"
              "sent\t3\t414243\n"
              "received\t4\t4F4B0D0A\n");
    // The saved file is named after the MAC, lowercased and with colons turned into dashes. It
    // holds the bracketed port, the equipment and the data, with CRLF line endings.
    EXPECT_EQ(s_fleet->dir.read("diagnosis/diagnosis_00-90-e8-00-05-01.txt"), "[2]\r\nDevice\r\n414243\r\n");

    // Without arguments for them, the equipment and data are the port's saved ones.
    const ProgramResult again = quenda({"diagnose", "00:90:E8:00:05:01", "2", "--host-mode", "tcp", "--tcp-port", "4002"});
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
    // Identical output with no --equipment and no --data shows that both came from the file saved
    // above.
    EXPECT_EQ(again.out, result.out);
}

TEST_F(DiagnoseCli, LoopBackSendsTheLoopbackDataFile)
{
    const ProgramResult result =
        quenda({"diagnose", DiagnosisFleet::kBench, "1", "--equipment", "LoopBack", "--host-mode", "TCP", "--tcp-port", "4001"});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    // The output ends in a newline, so splitting on '\n' gives five lines plus an empty sixth
    // entry.
    const QStringList lines = result.out.split('\n');
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[2], "data\tpass\tLoopBack Test Success");
    // The expected bytes are read from the loopTestData.txt copied in setup. The count is half the
    // hex length, so 10 hex digits give 5 bytes. Sent and received must both equal the file's
    // contents.
    const QString hex = QByteArray::fromStdString(s_fleet->dir.read("loopTestData.txt")).toHex().toUpper();
    EXPECT_EQ(lines[3], QString("sent\t%1\t%2").arg(hex.size() / 2).arg(hex));
    EXPECT_EQ(lines[4], QString("received\t%1\t%2").arg(hex.size() / 2).arg(hex));
}

// Without --host-mode and --tcp-port the port's settings come from a monitor poll of the
// device; either one given overrides the polled one.
TEST_F(DiagnoseCli, PortSettingsComeFromTheMonitor)
{
    // With no --host-mode and no --tcp-port, the user and password are needed for the monitor
    // poll.
    const ProgramResult polled =
        quenda({"diagnose", "--user", "admin", "--password", "pw", "bench", "2", "--data", "414243"});
    EXPECT_EQ(polled.status, 0) << polled.err.toStdString();
    EXPECT_EQ(polled.out,
              "ping\tpass\tPing O.K\n"
              "tcp\tpass\tTCP Connection Success\n"
              "data\tpass\tData Transfer to Device Succeeded\n"
              "sent\t3\t414243\n"
              "received\t4\t4F4B0D0A\n");

    // The polled TCP port 4002 is replaced by one where nothing listens.
    const ProgramResult overridden = quenda(
        {"diagnose", "--user", "admin", "--password", "pw", "bench", "2", "--data", "41", "--tcp-port", "4090"});
    // A single failed check is enough to make the exit status 1.
    EXPECT_EQ(overridden.status, 1);
    EXPECT_TRUE(overridden.out.contains("tcp\tfail\tTCP Connection Fail\n")) << overridden.out.toStdString();

    // The missing port is caught before any check runs, so nothing reaches stdout.
    const ProgramResult missing = quenda({"diagnose", "--user", "admin", "--password", "pw", "bench", "9"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "[Error] The device has no port 9\n");
}

TEST_F(DiagnoseCli, FailuresAndBadUsage)
{
    // Ping passes but the TCP connect fails. The data step then fails as well, and nothing is sent
    // or received, which is reported as 0 bytes and empty hex.
    const ProgramResult refused =
        quenda({"diagnose", "bench", "4", "--equipment", "Device", "--host-mode", "TCP", "--tcp-port", "4004"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out,
              "ping\tpass\tPing O.K\n"
              "tcp\tfail\tTCP Connection Fail\n"
              "data\tfail\tData Transfer to Device Failed\n"
              "sent\t0\t\n"
              "received\t0\t\n");

    // Data taken without an answer, or never tried for a host mode other than TCP, is no pass.
    const ProgramResult silent =
        quenda({"diagnose", "bench", "3", "--equipment", "Device", "--data", "41", "--host-mode", "TCP", "--tcp-port", "4003"});
    EXPECT_EQ(silent.status, 1);
    EXPECT_TRUE(silent.out.contains("data\tfail\tData sent to Device, no answer received\n")) << silent.out.toStdString();
    // With UDP the tcp check is reported as n/a rather than failed, yet the status is still 1
    // because no data pass was recorded.
    const ProgramResult udp =
        quenda({"diagnose", "bench", "1", "--equipment", "LoopBack", "--host-mode", "UDP", "--tcp-port", "4001"});
    EXPECT_EQ(udp.status, 1) << udp.out.toStdString();
    EXPECT_TRUE(udp.out.contains("tcp\tn/a\tHost-mode is not TCP\n")) << udp.out.toStdString();

    // An unknown device name is an error with exit status 1, not a usage error.
    const ProgramResult unknown = quenda({"diagnose", "nobody", "1", "--host-mode", "TCP", "--tcp-port", "4001"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err, "[Error] No device nobody in the device table\n");

    struct Case {
        QStringList arguments;
        const char* message;
    };
    // Each entry is a usage error. Port 0 is outside 1 to 255, "4G" is not a hex pair, Modem is
    // not a known equipment, data is not allowed with None, and PORT is missing.
    const Case cases[] = {
        {{"diagnose", "bench", "0", "--host-mode", "TCP", "--tcp-port", "4001"}, "PORT must be a port number from 1 to 255"},
        {{"diagnose", "bench", "1", "--data", "4G", "--host-mode", "TCP", "--tcp-port", "4001"},
         "--data must be pairs of hexadecimal digits"},
        {{"diagnose", "bench", "1", "--equipment", "Modem", "--host-mode", "TCP", "--tcp-port", "4001"},
         "--equipment must be Device, LoopBack or None"},
        {{"diagnose", "bench", "1", "--equipment", "None", "--data", "41", "--host-mode", "TCP", "--tcp-port", "4001"},
         "--data goes with --equipment Device"},
        {{"diagnose", "bench"}, "diagnose needs DEVICE and PORT"},
    };
    // Every usage error must give exit status 2, put its message on stderr and print nothing on
    // stdout.
    for (const Case& c : cases) {
        const ProgramResult result = quenda(c.arguments);
        EXPECT_EQ(result.status, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
}

}  // namespace
}  // namespace quenda
