#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "protocol/management_socket.h"
#include "protocol/request_engine.h"
#include "support/recording_prompter.h"

using namespace quenda;

namespace {

struct FakeHost final : RequestEngineHost {
    DeviceRow row;
    bool selected = true;
    bool busy = false;
    bool stored = true;
    bool probeRunning = false;
    bool configurationStale = false;
    bool monitorStale = false;
    int noticesShown = 0;
    int noticesClosed = 0;
    int diagnosisClosed = 0;
    int interval = 1;
    bool local = true;

    const DeviceRow* selectedDevice() const override { return selected ? &row : nullptr; }
    void setSelectedStatus(std::string_view status) override { row.setField(ColStatus, std::string(status)); }
    bool hasStoredCredentials(const std::string& mac) const override { return stored && mac == "00:0A:0B:0C:0D:0E"; }
    void setBusy(bool value) override { busy = value; }
    bool isProbeRunning() const override { return probeRunning; }
    void setConfigurationStale(bool stale) override { configurationStale = stale; }
    void setMonitorStale(bool stale) override { monitorStale = stale; }
    void showFailureNotice() override { ++noticesShown; }
    void closeFailureNotice() override { ++noticesClosed; }
    void closeDiagnosis() override { ++diagnosisClosed; }
    int monitorIntervalSeconds() const override { return interval; }
    bool isSameSubnet(const std::string&) const override { return local; }
};

struct FakeBuilder final : OperationBuilder {
    bool refuse = false;
    std::vector<std::string> ports;
    std::optional<RequestBytes> answer(uint8_t code) { return refuse ? std::nullopt : std::optional(RequestBytes{0x03, code}); }
    std::optional<RequestBytes> buildGet(int) override { return answer(0xA0); }
    std::optional<RequestBytes> buildSet() override { return answer(0xB0); }
    std::optional<RequestBytes> buildReboot() override { return answer(0xF0); }
    std::optional<RequestBytes> buildPortList() override { return answer(0xD4); }
    std::optional<RequestBytes> buildPortStatus(const std::string& port) override
    {
        ports.push_back(port);
        return answer(0xD6);
    }
};

struct Sent {
    RequestBytes bytes;
    QHostAddress address;
    quint16 port;
};

struct RecordingSink final : DatagramSink {
    std::vector<Sent> sent;
    bool sendDatagram(std::span<const uint8_t> bytes, const QHostAddress& address, quint16 port) override
    {
        sent.push_back({RequestBytes(bytes.begin(), bytes.end()), address, port});
        return true;
    }
};

constexpr EngineTimings kFast{40, 40, 40, 40, 40, 20, 10, 10};

class RequestEngineTest : public ::testing::Test {
protected:
    RequestEngineTest()
    {
        host.row.fields = {"dev", "10.0.0.9", "00:0a:0b:0c:0d:0e", "07", "1.0", "1", "2", "probe", "STATUS_CORRECT_ID"};
    }

    FakeHost host;
    FakeBuilder builder;
    RecordingSink sink;
    test::RecordingPrompter prompter;
    RequestEngine engine{host, builder, sink, prompter, kFast};
    QSignalSpy ended{&engine, &RequestEngine::operationEnded};

    // Waits for the next end the engine announces and returns it.
    std::pair<Operation, OperationOutcome> nextEnd()
    {
        if (m_seen >= ended.count() && !ended.wait(2000))
            return {Operation::Get, OperationOutcome::Cancelled};
        const QList<QVariant> arguments = ended.at(m_seen++);
        return {arguments.at(0).value<Operation>(), arguments.at(1).value<OperationOutcome>()};
    }
    qsizetype m_seen = 0;
};

using End = std::pair<Operation, OperationOutcome>;

TEST_F(RequestEngineTest, UnknownOperation)
{
    EXPECT_EQ(engine.requestOperation(5, 0), 0);
    EXPECT_EQ(engine.requestOperation(-1, 0), 0);
    ASSERT_EQ(prompter.messages().size(), 2u);
    EXPECT_EQ(prompter.messages()[0].text, "Unknown operation.");
    EXPECT_TRUE(sink.sent.empty());
}

TEST_F(RequestEngineTest, SendingRuleByProtocolAndSearchType)
{
    struct Case {
        const char* protocol;
        const char* search;
        bool local;
        QHostAddress address;
        RequestBytes bytes;
    };
    const Case cases[] = {
        {"1", "probe", true, QHostAddress("10.0.0.9"), {0x03, 0xA0, 0x00}},
        {"1", "Quick", true, QHostAddress("10.0.0.9"), {0x03, 0xA0, 0x00}},
        {"2", "probe", false, QHostAddress(QHostAddress::Broadcast), {0x03, 0xA0}},
        {"2", "Quick", false, QHostAddress("10.0.0.9"), {0x03, 0xA0}},
    };
    for (const Case& c : cases) {
        sink.sent.clear();
        host.row.setField(ColProtocol, c.protocol);
        host.row.setField(ColSearchType, c.search);
        host.local = c.local;
        host.busy = false;
        EXPECT_EQ(engine.requestOperation(0, 0), 1);
        ASSERT_EQ(sink.sent.size(), 1u) << c.protocol << c.search;
        EXPECT_EQ(sink.sent[0].address, c.address);
        EXPECT_EQ(sink.sent[0].port, 2002);
        EXPECT_EQ(sink.sent[0].bytes, c.bytes);
        EXPECT_TRUE(host.busy);
        EXPECT_TRUE(engine.isTimerActive(EngineTimer::Get));
        EXPECT_EQ(engine.currentOperation(), 0);
    }
    EXPECT_TRUE(prompter.entries().empty());
}

TEST_F(RequestEngineTest, UnreachableOldDevicesGetNothing)
{
    for (const auto& [ip, local] : {std::pair{"0.0.0.0", true}, std::pair{"172.16.1.1", false}}) {
        prompter.clear();
        host.row.setField(ColIp, ip);
        host.local = local;
        EXPECT_EQ(engine.requestOperation(0, 0), 1) << "a message was shown";
        ASSERT_EQ(prompter.messages().size(), 1u);
        EXPECT_EQ(prompter.messages()[0].caption, "Error");
        EXPECT_EQ(prompter.messages()[0].text, std::string("Can't send to ") + ip);
        EXPECT_EQ(prompter.messages()[0].icon, MessageIcon::Error);
        EXPECT_TRUE(sink.sent.empty());
        EXPECT_FALSE(engine.isTimerActive(EngineTimer::Get));
        EXPECT_FALSE(host.busy);
    }
}

TEST_F(RequestEngineTest, RefusedBuildSendsNothing)
{
    builder.refuse = true;
    EXPECT_EQ(engine.requestOperation(1, 0), 0);
    EXPECT_EQ(engine.currentOperation(), kNoOperation);
    EXPECT_EQ(nextEnd(), End(Operation::Set, OperationOutcome::NotSent));
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_FALSE(engine.isTimerActive(EngineTimer::Set));
    EXPECT_FALSE(host.busy);
    EXPECT_TRUE(engine.isIdle());
}

TEST_F(RequestEngineTest, UnreachableDeviceEndsTheOperationAsNotSent)
{
    host.row.setField(ColIp, "0.0.0.0");
    EXPECT_EQ(engine.requestOperation(2, 0), 1);
    EXPECT_EQ(nextEnd(), End(Operation::Reboot, OperationOutcome::NotSent));
    EXPECT_TRUE(engine.isIdle());
}

TEST_F(RequestEngineTest, GetTimeOutMarksRowByStoredCredentials)
{
    for (const bool stored : {true, false}) {
        host.stored = stored;
        host.row.setField(ColStatus, "STATUS_CORRECT_ID");
        host.noticesShown = 0;
        engine.requestOperation(0, 0);
        EXPECT_EQ(engine.phase(), OperationPhase::AwaitingAnswer);
        ASSERT_EQ(nextEnd(), End(Operation::Get, OperationOutcome::TimedOut));
        EXPECT_FALSE(host.busy);
        EXPECT_EQ(host.row.field(ColStatus), stored ? "STATUS_GET_FAIL" : "STATUS_EMPTY_ID");
        EXPECT_TRUE(host.configurationStale);
        EXPECT_EQ(host.noticesShown, 1);
        EXPECT_EQ(engine.currentOperation(), kNoOperation);
        EXPECT_EQ(engine.phase(), OperationPhase::Idle);
    }
}

TEST_F(RequestEngineTest, GetCompletedByItsResponseClosesTheNotice)
{
    engine.requestOperation(0, 0);
    host.row.setField(ColStatus, "STATUS_GET_SUCCESS");  // what the response handler does
    engine.completeAfterAnswer(EngineTimer::Get);
    EXPECT_EQ(engine.phase(), OperationPhase::Completing);
    ASSERT_EQ(nextEnd(), End(Operation::Get, OperationOutcome::Answered));
    EXPECT_FALSE(host.busy);
    EXPECT_FALSE(host.configurationStale);
    EXPECT_EQ(host.noticesClosed, 1);
    EXPECT_EQ(host.noticesShown, 0);
    EXPECT_EQ(host.row.field(ColStatus), "STATUS_GET_SUCCESS");
}

TEST_F(RequestEngineTest, ImmediateCompletionKeepsAFollowUpsOwnTimeOut)
{
    EngineTimings immediate = kFast;
    immediate.completion = 0;
    RequestEngine cli{host, builder, sink, prompter, immediate};
    QSignalSpy cliEnded(&cli, &RequestEngine::operationEnded);
    cli.requestOperation(0, 0);
    host.row.setField(ColStatus, "STATUS_GET_SUCCESS");
    cli.requestOperation(0, 1);  // the follow-up part
    cli.completeAfterAnswer(EngineTimer::Get, true);
    EXPECT_EQ(cli.phase(), OperationPhase::AwaitingAnswer) << "the follow-up's answer is still awaited";
    cli.completeAfterAnswer(EngineTimer::Get, false);
    ASSERT_TRUE(cliEnded.wait(2000));
    EXPECT_EQ(cliEnded.at(0).at(1).value<OperationOutcome>(), OperationOutcome::Answered);
    EXPECT_TRUE(cli.isIdle());
}

TEST_F(RequestEngineTest, RefusalEndsWhateverIsInFlight)
{
    for (const int type : {0, 1, 2}) {
        engine.requestOperation(type, 0);
        engine.refuse();
        EXPECT_EQ(nextEnd(), End(static_cast<Operation>(type), OperationOutcome::Refused));
        EXPECT_TRUE(engine.isIdle()) << type;
        EXPECT_FALSE(host.busy);
    }
    engine.refuse();  // nothing in flight: nothing to announce
    EXPECT_EQ(ended.count(), 3);
}

TEST_F(RequestEngineTest, SetAndRebootTimeOutsTellTheUser)
{
    engine.requestOperation(1, 0);
    ASSERT_EQ(nextEnd(), End(Operation::Set, OperationOutcome::TimedOut));
    EXPECT_FALSE(host.busy);
    EXPECT_TRUE(engine.setUnanswered());
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].text,
              "No response to set command from device...\nYou must reboot the device to apply changes if any.\n"
              "Please press \"Reboot\" button or select \"Device > Reboot\" on the menu to reboot the device.");
    engine.requestOperation(2, 0);
    EXPECT_TRUE(host.busy);
    ASSERT_EQ(nextEnd(), End(Operation::Reboot, OperationOutcome::TimedOut));
    EXPECT_FALSE(host.busy);
    EXPECT_TRUE(engine.rebootUnanswered());
    ASSERT_EQ(prompter.messages().size(), 2u);
    EXPECT_EQ(prompter.messages()[1].text,
              "No response to reboot command from device...\nPlease try again if the device is not rebooted.");
    EXPECT_EQ(engine.currentOperation(), kNoOperation);
    engine.requestOperation(1, 0);
    EXPECT_FALSE(engine.setUnanswered()) << "a new set starts unanswered-free";
}

TEST_F(RequestEngineTest, GetStopsMonitoring)
{
    engine.armTimer(EngineTimer::MonitorInterval, 10000);
    engine.armTimer(EngineTimer::PortStatus, 10000);
    engine.requestOperation(0, 0);
    EXPECT_FALSE(engine.isTimerActive(EngineTimer::MonitorInterval));
    EXPECT_FALSE(engine.isTimerActive(EngineTimer::PortStatus));
    EXPECT_EQ(host.diagnosisClosed, 1);
    EXPECT_EQ(nextEnd(), End(Operation::MonitorPortStatus, OperationOutcome::Cancelled));
    EXPECT_TRUE(engine.isCurrent(Operation::Get));
}

TEST_F(RequestEngineTest, PortListWithoutAnswerLeavesMonitorStale)
{
    host.busy = true;
    engine.requestOperation(3, 0);
    ASSERT_EQ(nextEnd(), End(Operation::MonitorPortList, OperationOutcome::TimedOut));
    EXPECT_FALSE(host.busy);
    EXPECT_TRUE(host.monitorStale);
    EXPECT_EQ(host.noticesShown, 1);
    EXPECT_TRUE(builder.ports.empty());
}

TEST_F(RequestEngineTest, PollCyclePollsEveryPortThenWaitsTheInterval)
{
    host.row.setField(ColProtocol, "2");
    QSignalSpy sent(&engine, &RequestEngine::requestSent);
    engine.requestOperation(3, 0);
    engine.monitorPoll().answered = true;  // the port list response arrived
    engine.monitorPoll().portCount = 2;
    ASSERT_EQ(nextEnd(), End(Operation::MonitorPortList, OperationOutcome::Answered));
    EXPECT_EQ(builder.ports, (std::vector<std::string>{"1", "2"}));
    EXPECT_FALSE(host.monitorStale);

    // Both ports answer; when the cycle's timer expires the next cycle waits for the interval.
    engine.monitorPoll().answered = true;
    engine.monitorPoll().answeredPorts = 2;
    ASSERT_EQ(nextEnd(), End(Operation::MonitorPortStatus, OperationOutcome::Answered));
    EXPECT_TRUE(engine.isTimerActive(EngineTimer::MonitorInterval));
    EXPECT_TRUE(engine.isIdle()) << "the pause between cycles is no operation";
    EXPECT_FALSE(host.busy);
    EXPECT_FALSE(host.monitorStale);

    // A probe is running when the interval ends: the cycle waits in deferral steps.
    host.probeRunning = true;
    sent.clear();
    // Two deferral periods pass without a request; then the probe ends and the cycle starts.
    QTimer probeEnds;
    probeEnds.setSingleShot(true);
    QObject::connect(&probeEnds, &QTimer::timeout, [&] { host.probeRunning = false; });
    probeEnds.start(kFast.millisPerIntervalSecond * host.interval + 3 * kFast.deferral);
    ASSERT_TRUE(sent.wait(2000));
    EXPECT_FALSE(host.probeRunning) << "no port was polled while the probe ran";
    EXPECT_EQ(builder.ports.size(), 4u) << "the next cycle polled both ports";
}

TEST_F(RequestEngineTest, NoPortCountMeansNoPollAndAFailure)
{
    host.row.setField(ColPortCount, "");
    host.busy = true;
    engine.requestOperation(4, 0);
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_TRUE(engine.isTimerActive(EngineTimer::PortStatus));
    ASSERT_EQ(nextEnd(), End(Operation::MonitorPortStatus, OperationOutcome::TimedOut));
    EXPECT_FALSE(host.busy);
    EXPECT_TRUE(host.monitorStale);
    EXPECT_EQ(host.noticesShown, 1);
}

}  // namespace
