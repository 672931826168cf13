// The diagnosis run against virtual devices in the test's own network namespace: the ping,
// the TCP connection and the data stage for each kind of equipment, with the run shortened.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "common/working_directory.h"
#include "diagnosis/diagnosis_runner.h"
#include "diagnosis/diagnosis_settings_store.h"
#include "support/diagnosis_fleet.h"
#include "support/recording_prompter.h"

namespace quenda {
namespace {

using test::DiagnosisFleet;

// Ping as the window waits for it; the end of the run shortened from five seconds.
const DiagnosisTimings kTimings{1000, 1200, 50, 2000};

// Holds what one stage report must show: result, link state and status text.
struct Expected {
    StageResult result;
    LinkState link;
    const char* status;
};

class DiagnosisRun : public test::DiagnosisFleetSuite {
protected:
    // Runs to the end and returns the runner for inspection.
    std::unique_ptr<DiagnosisRunner> run(DiagnosisTarget target, const DiagnosisChoice& choice,
                                         const DiagnosisSettingsStore* store = nullptr)
    {
        // The spies are made before run() so that a finished signal sent during run() is not
        // missed. If it was already sent, the test does not wait. Otherwise it waits up to 10
        // seconds. runEnded must arrive exactly once, and the runner must no longer be running.
        auto runner = std::make_unique<DiagnosisRunner>(std::move(target), m_prompter, kTimings);
        QSignalSpy finished(runner.get(), &DiagnosisRunner::finished);
        QSignalSpy ended(runner.get(), &DiagnosisRunner::runEnded);
        runner->run(choice, store);
        EXPECT_TRUE(!finished.isEmpty() || finished.wait(10000));
        EXPECT_EQ(ended.size(), 1);
        EXPECT_FALSE(runner->isRunning());
        return runner;
    }

    static void expectStage(const DiagnosisRunner& runner, DiagnosisStage stage, const Expected& expected)
    {
        // Each failure message names the stage number, so a failing stage can be told from the
        // others.
        const StageReport& report = runner.stage(stage);
        EXPECT_EQ(report.result, expected.result) << "stage " << static_cast<int>(stage);
        EXPECT_EQ(report.link, expected.link) << "stage " << static_cast<int>(stage);
        EXPECT_EQ(report.status.toStdString(), expected.status) << "stage " << static_cast<int>(stage);
    }

    static DiagnosisChoice bytes(Equipment equipment, const QByteArray& data)
    {
        // Copies the bytes into the vector that DiagnosisChoice holds.
        return {equipment, std::vector<uint8_t>(data.begin(), data.end())};
    }

    test::RecordingPrompter m_prompter;
};

TEST_F(DiagnosisRun, LoopBackPassesWithTheBytesThatCameBack)
{
    // "tcp" in lower case counts as TCP.
    const auto runner = run({DiagnosisFleet::kBench, 1, "tcp", "4001"}, bytes(Equipment::LoopBack, "Loop test 0123456789"));
    expectStage(*runner, DiagnosisStage::Ping, {StageResult::Pass, LinkState::Pass, "Ping O.K"});
    expectStage(*runner, DiagnosisStage::Tcp, {StageResult::Pass, LinkState::Pass, "TCP Connection\nSuccess"});
    expectStage(*runner, DiagnosisStage::Data, {StageResult::Pass, LinkState::Pass, "LoopBack Test\nSuccess"});
    EXPECT_EQ(runner->sent(), "Loop test 0123456789");
    EXPECT_EQ(runner->received(), "Loop test 0123456789");
    EXPECT_TRUE(m_prompter.entries().empty());
}

TEST_F(DiagnosisRun, LoopBackFailsWhenOtherBytesComeBack)
{
    // The device on port 2 answers "OK\r\n" instead of echoing.
    const auto runner = run({DiagnosisFleet::kBench, 2, "TCP", "4002"}, bytes(Equipment::LoopBack, "ABCDEF"));
    expectStage(*runner, DiagnosisStage::Tcp, {StageResult::Pass, LinkState::Pass, "TCP Connection\nSuccess"});
    expectStage(*runner, DiagnosisStage::Data, {StageResult::Fail, LinkState::Fail, "LoopBack Test\nFail"});
    EXPECT_EQ(runner->received(), "OK\r\n");

    // Nothing comes back at all: the run ends failing.
    const auto silent = run({DiagnosisFleet::kBench, 3, "TCP", "4003"}, bytes(Equipment::LoopBack, "ABCDEF"));
    expectStage(*silent, DiagnosisStage::Data, {StageResult::Fail, LinkState::Fail, "LoopBack Test\nFail"});
    EXPECT_EQ(silent->sent(), "ABCDEF");
    EXPECT_EQ(silent->received(), "");
}

TEST_F(DiagnosisRun, LoopBackWithoutDataFailsSayingSo)
{
    test::TempDir dir;  // no loopTestData.txt
    // The store reads an empty folder, so it has no loopback data.
    const DiagnosisSettingsStore store(WorkingDirectory(dir.path()), "00:90:e8:00:05:01");
    ASSERT_TRUE(store.loopbackData().empty());
    // The Data stage fails with its own status and sends nothing, even though the TCP stage
    // passed.
    const auto runner = run({DiagnosisFleet::kBench, 1, "TCP", "4001"}, {Equipment::LoopBack, store.loopbackData()}, &store);
    expectStage(*runner, DiagnosisStage::Tcp, {StageResult::Pass, LinkState::Pass, "TCP Connection\nSuccess"});
    expectStage(*runner, DiagnosisStage::Data, {StageResult::Fail, LinkState::Fail, "No LoopBack data\nto send"});
    EXPECT_EQ(runner->sent().size(), 0);

    // An existing but empty data file gives no data either.
    dir.write("loopTestData.txt", "");
    EXPECT_TRUE(store.loopbackData().empty()) << "an empty file is no data either";
}

TEST_F(DiagnosisRun, DeviceDataIsSentAndTheChoiceSaved)
{
    test::TempDir dir;
    const DiagnosisSettingsStore store(WorkingDirectory(dir.path()), "00:90:e8:00:05:02");
    // Passing the store saves the choice per serial port.
    const auto runner = run({DiagnosisFleet::kSolo, 1, "TCP", "4001"}, bytes(Equipment::Device, "ABC"), &store);
    expectStage(*runner, DiagnosisStage::Ping, {StageResult::Pass, LinkState::Pass, "Ping O.K"});
    expectStage(*runner, DiagnosisStage::Tcp, {StageResult::Pass, LinkState::Pass, "TCP Connection\nSuccess"});
    expectStage(*runner, DiagnosisStage::Data, {StageResult::Pass, LinkState::Pass, "Data Transfer to\nDevice Succeeded"});
    EXPECT_EQ(runner->sent(), "ABC");
    EXPECT_EQ(runner->received(), "OK\r\n");
    // The saved file is named after the MAC with dashes. It holds section [1], the equipment and
    // the data as hex (41 42 43 for ABC), with CRLF line ends.
    EXPECT_EQ(dir.read("diagnosis/diagnosis_00-90-e8-00-05-02.txt"), "[1]\r\nDevice\r\n414243\r\n");
    EXPECT_EQ(store.load(1), (DiagnosisChoice{Equipment::Device, {0x41, 0x42, 0x43}}));

    // Saved as LoopBack, the port comes back as LoopBack with the loopback data file's bytes.
    dir.write("loopTestData.txt", std::string("loop\0ignored", 12));
    run({DiagnosisFleet::kSolo, 1, "TCP", "4001"}, {Equipment::LoopBack, store.loopbackData()}, &store);
    // A LoopBack choice is saved with an empty data line. load then fills in the bytes from
    // loopTestData.txt.
    EXPECT_EQ(dir.read("diagnosis/diagnosis_00-90-e8-00-05-02.txt"), "[1]\r\nLoopBack\r\n\r\n");
    EXPECT_EQ(store.load(1), (DiagnosisChoice{Equipment::LoopBack, {'l', 'o', 'o', 'p'}}));
}

TEST_F(DiagnosisRun, DeviceDataWithoutAnAnswerIsNoSuccess)
{
    // The device on port 3 takes the data and never answers.
    const auto silent = run({DiagnosisFleet::kBench, 3, "TCP", "4003"}, bytes(Equipment::Device, "ABC"));
    expectStage(*silent, DiagnosisStage::Tcp, {StageResult::Pass, LinkState::Pass, "TCP Connection\nSuccess"});
    expectStage(*silent, DiagnosisStage::Data,
                {StageResult::Fail, LinkState::Fail, "Data sent to Device,\nno answer received"});
    EXPECT_EQ(silent->sent(), "ABC");
    EXPECT_EQ(silent->received(), "");

    // Device with no data fails with a status that says so and sends nothing.
    const auto empty = run({DiagnosisFleet::kBench, 2, "TCP", "4002"}, {Equipment::Device, {}});
    expectStage(*empty, DiagnosisStage::Data, {StageResult::Fail, LinkState::Fail, "No data to send\nto the Device"});
    EXPECT_EQ(empty->sent().size(), 0);
}

TEST_F(DiagnosisRun, NoMoreThan1024BytesAreTakenBack)
{
    // 1500 bytes, a..z repeated. The echoing port returns them all, but only the first 1024 are
    // kept, and the stage still passes.
    QByteArray data(1500, '\0');
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>('a' + i % 26);
    const auto runner = run({DiagnosisFleet::kBench, 1, "TCP", "4001"}, bytes(Equipment::Device, data));
    EXPECT_EQ(runner->sent().size(), 1500);
    EXPECT_EQ(runner->received(), data.first(1024));
    expectStage(*runner, DiagnosisStage::Data, {StageResult::Pass, LinkState::Pass, "Data Transfer to\nDevice Succeeded"});
}

TEST_F(DiagnosisRun, NoConnectionWhenTheHostModeIsNotTcpOrThePortRefuses)
{
    // With UDP host mode the ping still runs. The TCP stage is not run, and Data fails with the
    // link not applicable and nothing sent.
    const auto udp = run({DiagnosisFleet::kBench, 1, "UDP", "4001"}, bytes(Equipment::LoopBack, "ABC"));
    expectStage(*udp, DiagnosisStage::Ping, {StageResult::Pass, LinkState::Pass, "Ping O.K"});
    expectStage(*udp, DiagnosisStage::Tcp, {StageResult::NotRun, LinkState::NotApplicable, "Host-mode is not TCP"});
    expectStage(*udp, DiagnosisStage::Data, {StageResult::Fail, LinkState::NotApplicable, "LoopBack Test\nFail"});
    EXPECT_EQ(udp->sent().size(), 0);

    // Port 4 refuses the connection, so both TCP and Data fail and nothing is sent.
    const auto refused = run({DiagnosisFleet::kBench, 4, "TCP", "4004"}, bytes(Equipment::Device, "ABC"));
    expectStage(*refused, DiagnosisStage::Tcp, {StageResult::Fail, LinkState::Fail, "TCP Connection Fail"});
    expectStage(*refused, DiagnosisStage::Data, {StageResult::Fail, LinkState::Fail, "Data Transfer to\nDevice Failed"});
    EXPECT_EQ(refused->sent().size(), 0);

    // With no equipment there is no connection attempt, and the Data status is empty.
    const auto none = run({DiagnosisFleet::kBench, 1, "TCP", "4001"}, {Equipment::None, {}});
    expectStage(*none, DiagnosisStage::Tcp,
                {StageResult::NotRun, LinkState::NotApplicable, "Nothing is connected\nto serial port"});
    expectStage(*none, DiagnosisStage::Data, {StageResult::Fail, LinkState::NotApplicable, ""});
    EXPECT_TRUE(m_prompter.entries().empty());
}

TEST_F(DiagnosisRun, PingTimesOutWhenTheDeviceDoesNotAnswer)
{
    // The fleet's namespace must allow setting this sysctl. Otherwise the test stops here.
    ASSERT_TRUE(DiagnosisFleet::ignoreEchoRequests(true)) << "cannot set net.ipv4.icmp_echo_ignore_all here";
    // A raw socket still reads our own request looped back: it must not count as an answer.
    const auto runner = run({DiagnosisFleet::kBench, 1, "TCP", "4001"}, bytes(Equipment::LoopBack, "ABC"));
    // Echo replies are turned back on right after the run, before any checks, so later tests ping
    // normally.
    DiagnosisFleet::ignoreEchoRequests(false);
    expectStage(*runner, DiagnosisStage::Ping, {StageResult::Fail, LinkState::Fail, "Request time out"});
    expectStage(*runner, DiagnosisStage::Tcp, {StageResult::Fail, LinkState::Fail, "TCP Connection Fail"});
    expectStage(*runner, DiagnosisStage::Data, {StageResult::Fail, LinkState::Fail, "LoopBack Test\nFail"});
    EXPECT_EQ(runner->sent().size(), 0);

    // A .invalid host never resolves. The Ping link stays Waiting, and the status names the host.
    const auto unknown = run({"bench.invalid", 1, "TCP", "4001"}, bytes(Equipment::Device, "ABC"));
    expectStage(*unknown, DiagnosisStage::Ping, {StageResult::Fail, LinkState::Waiting, "Host not found: bench.invalid"});
    expectStage(*unknown, DiagnosisStage::Data, {StageResult::Fail, LinkState::Fail, "Data Transfer to\nDevice Failed"});
}

}  // namespace
}  // namespace quenda
