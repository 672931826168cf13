// Monitoring from the start checks to repeated poll cycles against the virtual demo fleet in
// the test's own network namespace, and a silent device whose poll times out.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>

#include "app/console.h"
#include "monitor/monitor_starter.h"
#include "support/monitor_fleet_test.h"

namespace quenda {
namespace {

// The monitoring interval of the shipped settings is 30 s: 300 ms here.
constexpr EngineTimings kFast{1500, 1500, 1500, 1500, 1500, 50, 20, 10};
// Matches the 30 s interval of the shipped settings, scaled to milliseconds by kFast. The first
// test checks that the next cycle starts no sooner than this.
constexpr int kIntervalMs = 300;

// Column order as in the fixture's rows: name, IP, MAC, product, firmware, protocol, port count,
// search type, status. This device has no port count yet; the first poll fills it.
const DeviceRow kSerialBench{{"Serial_Bench", "127.0.1.8", "00:90:e8:10:00:08", "52", "1.3", "2", "", "Quick", ""}};
// Same product as Serial_Bench, but with firmware 1.2, which the start checks reject as too old.
const DeviceRow kOldLumat{{"old_lumat", "127.0.1.7", "00:90:e8:10:00:07", "52", "1.2", "1", "", "Quick", ""}};
// Product 01 cannot be monitored at all, so it is refused before any configuration is read.
const DeviceRow kLabRack{{"Lab_Rack_1", "127.0.1.1", "00:90:e8:10:00:01", "01", "2.1", "1", "4", "Quick", ""}};
// Nobody answers at this address.
const DeviceRow kSilent{{"silent", "127.0.3.1", "00:90:e8:10:00:31", "52", "1.3", "1", "4", "Quick", ""}};

class MonitorPollingTest : public test::MonitorFleetTest {
protected:
    void SetUp() override
    {
        // The rows are appended in this order after the console starts, so the tests' select(0) to
        // select(3) pick Serial_Bench, old_lumat, Lab_Rack_1 and silent.
        openConsole({&kSerialBench, &kOldLumat, &kLabRack, &kSilent});
        console->start();
        for (const DeviceRow* row : {&kSerialBench, &kOldLumat, &kLabRack, &kSilent})
            console->devices().appendRow(*row);
        // The starter, end waiter and send spy all refer to *session, so they are created after
        // it.
        session = makeManagementSession(console->managementParts(), kFast);
        starter = std::make_unique<MonitorStarter>(console->inventory(), prompter, console->state(), *session);
        ended = std::make_unique<test::OperationEndWaiter>(session->engine());
        // Records every request the engine sends; sentOf counts the records for one operation.
        sent = std::make_unique<QSignalSpy>(&session->engine(), &RequestEngine::requestSent);
    }

    int sentOf(Operation operation) const
    {
        int count = 0;
        // The first argument of requestSent is the Operation the request belongs to.
        for (const QList<QVariant>& signal : *sent)
            count += signal.at(0).value<Operation>() == operation ? 1 : 0;
        return count;
    }

    // Selects the device and reads its configuration, as the start request does for a device
    // whose firmware is not known yet.
    void selectAndFetch(int row)
    {
        console->deviceList().select(row);
        // A device whose firmware is not known is not refused: the start request reads its
        // configuration with a Get. The helper waits for that Get to be answered.
        EXPECT_EQ(starter->requestStart(), MonitorStartVerdict::FirmwareUnknown);
        ASSERT_EQ(waitForEnd(Operation::Get), OperationOutcome::Answered);
    }

    std::unique_ptr<ManagementSession> session;
    std::unique_ptr<MonitorStarter> starter;
    std::unique_ptr<QSignalSpy> sent;
};

TEST_F(MonitorPollingTest, PortListThenEveryPortThenTheNextCycleAfterTheInterval)
{
    selectAndFetch(0);
    // The firmware text comes from the configuration the Get just read.
    EXPECT_EQ(starter->firmwareText(), "V1.3.1");
    ASSERT_EQ(starter->requestStart(), MonitorStartVerdict::Allowed);
    // Polling activation sends the port list request. The console stays busy until the first poll
    // cycle ends.
    ASSERT_EQ(starter->activate(), MonitorStarter::Activation::Polling);
    EXPECT_TRUE(console->isBusy());

    ASSERT_EQ(waitForEnd(Operation::MonitorPortList), OperationOutcome::Answered);
    const MonitorTableModel& table = session->monitorTable();
    // The column names and the four rows come from the port list answer.
    EXPECT_EQ(table.columnNames(), QStringList({"Port Index", "Status", "Host Mode", "TCP Port", "Baud Rate",
                                                "Connections", "Tx Bytes", "Rx Bytes"}));
    ASSERT_EQ(table.rowCount(), 4);
    // The port count learned from the answer is written back to the device row, whose column was
    // empty in kSerialBench.
    EXPECT_EQ(console->devices().field(0, ColPortCount), "4");

    ASSERT_EQ(waitForEnd(Operation::MonitorPortStatus), OperationOutcome::Answered);
    // Timing starts when the first cycle ends, so the gap before the next cycle can be compared
    // with the interval.
    QElapsedTimer sinceCycle;
    sinceCycle.start();
    // One status request per port: four ports give four requests in the cycle.
    EXPECT_EQ(sentOf(Operation::MonitorPortStatus), 4);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(table.text(row, 0), QString::number(row + 1));
        EXPECT_EQ(table.text(row, 2), "TCP");
        EXPECT_EQ(table.text(row, 3), QString::number(4001 + row));
    }
    EXPECT_EQ(table.text(0, 1), "Listening");
    EXPECT_EQ(table.text(3, 1), "Closed");  // the port that refuses connections
    EXPECT_FALSE(console->isBusy());
    EXPECT_FALSE(console->commandContext().monitorStale);
    // Between cycles only the interval pacing runs. No operation is in flight and the console is
    // not busy.
    EXPECT_TRUE(session->operations().pacing().isIntervalActive());

    // The next cycle starts after the settings' interval and asks every port again.
    sent->clear();
    ASSERT_EQ(waitForEnd(Operation::MonitorPortStatus), OperationOutcome::Answered);
    EXPECT_GE(sinceCycle.elapsed(), kIntervalMs);
    EXPECT_EQ(sentOf(Operation::MonitorPortStatus), 4);

    // While a probe runs the next cycle waits for it, in steps of the deferral period.
    console->setProbeRunning(true);
    bool probeEnded = false;
    // The probe ends after the interval plus three deferral periods. Until then no request goes
    // out, so the first requestSent the spy sees comes after probeEnded is set.
    QTimer::singleShot(kIntervalMs + 3 * kFast.deferral, [&] {
        probeEnded = true;
        console->setProbeRunning(false);
    });
    sent->clear();
    ASSERT_TRUE(sent->wait(5000));
    EXPECT_TRUE(probeEnded);
    ASSERT_EQ(waitForEnd(Operation::MonitorPortStatus), OperationOutcome::Answered);

    // Leaving the monitor stops it: no cycle follows.
    starter->stop();
    EXPECT_FALSE(session->operations().pacing().isIntervalActive());
    // Nothing in the whole run, including the probe wait, showed a message.
    EXPECT_TRUE(prompter.messages().empty());
}

// The command line ends an operation as soon as its answer is handled; a poll cycle still
// waits for every port before it ends.
TEST_F(MonitorPollingTest, ImmediateCompletionStillWaitsForEveryPort)
{
    // A completion period of zero ends an operation as soon as its answer is handled, as the
    // command line does.
    EngineTimings immediate = kFast;
    immediate.completion = 0;
    // A fresh session built with these timings. Its engine is the one the cycles spy below listens
    // to.
    session = makeManagementSession(console->managementParts(), immediate);
    QSignalSpy cycles(&session->engine(), &RequestEngine::operationEnded);
    console->deviceList().select(0);
    // requestOperation returns 1 when the operation was started.
    ASSERT_EQ(session->requestOperation(Operation::MonitorPortList), 1);
    int answeredCycles = 0;
    // Ends of the port list are skipped. Only answered poll cycles count, until three have ended.
    while (answeredCycles < 3) {
        ASSERT_TRUE(cycles.wait(5000));
        const auto operation = cycles.last().at(0).value<Operation>();
        const auto outcome = cycles.last().at(1).value<OperationOutcome>();
        ASSERT_EQ(outcome, OperationOutcome::Answered);
        answeredCycles += operation == Operation::MonitorPortStatus ? 1 : 0;
    }
    // Row 3, column 3 holds the fourth port's TCP port, 4001 + 3. This shows the cycle waited for
    // the last port before it ended.
    EXPECT_EQ(session->monitorTable().text(3, 3), "4004");
    EXPECT_FALSE(console->commandContext().monitorStale);
}

TEST_F(MonitorPollingTest, StartChecksRefuseWithTheirMessages)
{
    // Nothing is selected yet, so this is the "No device is selected." message.
    EXPECT_EQ(starter->requestStart(), MonitorStartVerdict::NoDevice);

    console->deviceList().select(2);  // product 01
    EXPECT_EQ(starter->requestStart(), MonitorStartVerdict::NotCapable);
    EXPECT_EQ(sentOf(Operation::Get), 0) << "a model that cannot be monitored is not read";

    // old_lumat runs V1.2.1, so the check is made only after the Get has read its firmware.
    selectAndFetch(1);  // product 52 at V1.2.1
    EXPECT_EQ(starter->requestStart(), MonitorStartVerdict::FirmwareTooOld);
    // activate repeats the start checks. That is why the firmware message appears twice in the
    // list below.
    EXPECT_EQ(starter->activate(), MonitorStarter::Activation::Refused);
    EXPECT_EQ(sentOf(Operation::MonitorPortList), 0);
    EXPECT_FALSE(console->isBusy());

    std::vector<std::string> texts;
    for (const auto& entry : prompter.messages())
        texts.push_back(entry.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "No device is selected.",
                         "The selected device does not support the monitor function.",
                         "The selected device does not support the monitor function.\nPlease upgrade firmware to use this.",
                         "The selected device does not support the monitor function.\nPlease upgrade firmware to use this.",
                     }));
}

TEST_F(MonitorPollingTest, ActivationWithoutCredentialsEmptiesTheTableAndSendsNothing)
{
    console->devices().setSelectedRow(0);
    // kStatusEmptyId marks the selected device as having no stored credentials.
    console->devices().setField(0, ColStatus, std::string(kStatusEmptyId));
    // The monitor state is filled here so the test can see activation clear every part of it.
    session->monitorTable().reset(2, {"Status"});
    session->setMonitorSelectedRow(1);
    session->operations().pacing().startInterval(60000);
    QSignalSpy diagnosisClosed(session.get(), &ManagementSession::diagnosisCloseRequested);

    // Activation refuses without a prompt. It empties the table, drops the monitor selection,
    // stops the pacing and asks once for the diagnosis to close.
    EXPECT_EQ(starter->activate(), MonitorStarter::Activation::NoCredentials);
    EXPECT_EQ(session->monitorTable().rowCount(), 0);
    EXPECT_EQ(session->monitorTable().columnCount(), 0);
    EXPECT_EQ(session->monitorSelectedRow(), -1);
    EXPECT_FALSE(session->operations().pacing().isIntervalActive());
    EXPECT_EQ(diagnosisClosed.count(), 1);
    EXPECT_FALSE(console->isBusy());
    EXPECT_TRUE(sent->isEmpty());
    EXPECT_TRUE(prompter.entries().empty());
}

TEST_F(MonitorPollingTest, SilentDeviceTimesOutAndIsMarked)
{
    console->deviceList().select(3);
    QSignalSpy notice(session.get(), &ManagementSession::failureNoticeRequested);

    ASSERT_EQ(session->requestOperation(Operation::MonitorPortList), 1);
    EXPECT_EQ(waitForEnd(Operation::MonitorPortList), OperationOutcome::TimedOut);
    EXPECT_TRUE(console->commandContext().monitorStale);
    // A timeout shows one failure notice and marks the monitor stale.
    EXPECT_EQ(notice.count(), 1);
    EXPECT_FALSE(console->isBusy());

    // A poll cycle of its four ports that nobody answers ends the same way, with no next cycle.
    console->setMonitorStale(false);
    // The cycle takes its four ports from the silent device's port count column.
    ASSERT_EQ(session->requestOperation(Operation::MonitorPortStatus), 1);
    EXPECT_EQ(sentOf(Operation::MonitorPortStatus), 4);
    EXPECT_EQ(waitForEnd(Operation::MonitorPortStatus), OperationOutcome::TimedOut);
    EXPECT_TRUE(console->commandContext().monitorStale);
    EXPECT_EQ(notice.count(), 2);
    // The notice carries the device's name and IP address.
    EXPECT_EQ(notice.at(1).at(0).toString(), "silent");
    EXPECT_EQ(notice.at(1).at(1).toString(), "127.0.3.1");
    // A timed-out cycle schedules no next cycle.
    EXPECT_FALSE(session->operations().pacing().isIntervalActive());
    EXPECT_FALSE(console->isBusy());
}

}  // namespace
}  // namespace quenda
