// The request engine with the operations run on it, against a fake console and request
// builder; answers are handed to the operation in flight as the engine routes them.
#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include "common/credential_slot.h"
#include "config/configuration_list_model.h"
#include "config/parameter_model.h"
#include "inventory/credential_store.h"
#include "management/management_host.h"
#include "management/management_operations.h"
#include "monitor/monitor_table_model.h"
#include "protocol/management_socket.h"
#include "protocol/message_format.h"
#include "protocol/request_engine.h"
#include "support/recording_prompter.h"

using namespace quenda;

namespace {

// Both host interfaces are served from plain fields that the tests set and read. Setters only
// store or count, and the selected device is host.row itself, so status and port count changes
// made by the engine show up in that row.
struct FakeHost final : RequestEngineHost, ManagementHost {
    explicit FakeHost(Prompter& prompter) : store("/nonexistent/pwd.ini", prompter) {}

    DeviceRow row;
    // When false, selectedDevice returns null.
    bool selected = true;
    bool busy = false;
    bool stored = true;
    bool probeRunning = false;
    bool configurationStale = false;
    bool monitorStale = false;
    int noticesShown = 0;
    int noticesClosed = 0;
    int diagnosisClosed = 0;
    // Seconds of the monitor interval. The polling test multiplies it by
    // kFast.millisPerIntervalSecond to time the probe's end.
    int interval = 1;
    // isSameSubnet answers this value for any address.
    bool local = true;
    int monitorRow = -1;
    CredentialSlot slot;
    CredentialStore store;

    const DeviceRow* selectedDevice() const override { return selected ? &row : nullptr; }
    void setSelectedStatus(std::string_view status) override { row.setField(ColStatus, std::string(status)); }
    // True only for this uppercase MAC, while the fixture row holds it in lowercase. The timeout
    // test still expects STATUS_GET_FAIL when stored is true, which needs the MAC to arrive here
    // in this uppercase form.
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
    // Answers are always read little-endian, whatever the argument.
    ByteOrder answerByteOrder(bool) const override { return ByteOrder::Little; }
    int credentialSlotOf(const std::array<uint8_t, 2>&) const override { return 0; }
    void rememberAcceptedCredentials(const ManagementResponse&, int) override {}
    void setSelectedPortCount(int ports) override { row.setField(ColPortCount, std::to_string(ports)); }
    int monitorSelectedRow() const override { return monitorRow; }
    void setMonitorSelectedRow(int value) override { monitorRow = value; }
    void restoreMonitorSelection(int) override {}
    CredentialSlot& selectedCredentials() override { return slot; }
    CredentialStore& credentialStore() override { return store; }
    void setAuthenticationFailed(bool) override {}
    bool checkCredentials() override { return false; }
    bool isMonitorShown() const override { return false; }
    void requestConfigurationView() override {}
};

// Each request is the two bytes {0x03, code}, or nothing when refuse is set. The builder also
// records the ports asked for and counts the set and reboot builds.
struct FakeBuilder final : OperationBuilder {
    bool refuse = false;
    std::vector<std::string> ports;
    // Where the follow-up of each get part starts, in order; none left: no follow-up.
    std::vector<int> getResumeRows;
    std::vector<int> setResumeRows;
    int setsBuilt = 0;
    int rebootsBuilt = 0;
    CredentialChange change;
    std::optional<RequestBytes> answer(uint8_t code) { return refuse ? std::nullopt : std::optional(RequestBytes{0x03, code}); }
    // The arguments are ignored. Resume rows are used up front first: with getResumeRows {5}, the
    // first call gives resume 5 and the second gives 0, so the follow-up ends the Get.
    std::optional<PartRequest> buildGet(int, int, bool) override
    {
        const auto bytes = answer(0xA0);
        if (!bytes)
            return std::nullopt;
        int resume = 0;
        if (!getResumeRows.empty()) {
            resume = getResumeRows.front();
            getResumeRows.erase(getResumeRows.begin());
        }
        return PartRequest{*bytes, resume, 0};
    }
    std::optional<PartRequest> buildSet() override
    {
        // Counted before the refuse check, so a refused build still counts. A build avoided by a
        // Cancel answer does not.
        ++setsBuilt;
        const auto bytes = answer(0xB0);
        if (!bytes)
            return std::nullopt;
        int resume = 0;
        if (!setResumeRows.empty()) {
            resume = setResumeRows.front();
            setResumeRows.erase(setResumeRows.begin());
        }
        return PartRequest{*bytes, resume, 0};
    }
    std::optional<RequestBytes> buildReboot() override
    {
        ++rebootsBuilt;
        return answer(0xF0);
    }
    std::optional<RequestBytes> buildPortList() override { return answer(0xD4); }
    std::optional<RequestBytes> buildPortStatus(const std::string& port) override
    {
        // Every port asked for is appended, so a two-port cycle adds "1" then "2".
        ports.push_back(port);
        return answer(0xD6);
    }
    CredentialChange& credentialChange() override { return change; }
};

struct Sent {
    RequestBytes bytes;
    QHostAddress address;
    quint16 port;
};

// Every datagram is copied and reported as sent, so the tests can inspect the exact bytes, address
// and port.
struct RecordingSink final : DatagramSink {
    std::vector<Sent> sent;
    bool sendDatagram(std::span<const uint8_t> bytes, const QHostAddress& address, quint16 port) override
    {
        sent.push_back({RequestBytes(bytes.begin(), bytes.end()), address, port});
        return true;
    }
};

// Short timings, so that timeouts, completion and deferral all pass within the tests' waits.
constexpr EngineTimings kFast{40, 40, 40, 40, 40, 20, 10, 10};

// An answer that passed the engine's checks, handed to the operation in flight of engine.
void answer(RequestEngine& engine, uint8_t code, uint8_t portByte = 0, MessageClass messageClass = MessageClass::ByIp)
{
    ManagementResponse response;
    response.messageClass = messageClass;
    response.code = code;
    response.portByte = portByte;
    // The answer is treated as one that already passed the engine's checks: it goes straight to
    // the operation in flight, not through the engine's routing.
    response.bodyLength = 2;
    // ASSERT returns from this void helper when nothing is in flight, rather than dereferencing
    // null.
    ASSERT_NE(engine.inFlight(), nullptr);
    engine.inFlight()->handleAnswer(response);
}

class RequestEngineTest : public ::testing::Test {
protected:
    RequestEngineTest()
    {
        // Columns in order: name, IP, MAC, product, firmware, protocol "1", port count "2", search
        // type "probe", status.
        host.row.fields = {"dev", "10.0.0.9", "00:0a:0b:0c:0d:0e", "07", "1.0", "1", "2", "probe", "STATUS_CORRECT_ID"};
    }

    // Starts an operation by its number; Set Confirm and Reboot Confirm are answered Ok.
    int start(int type, int argument = 0)
    {
        // Set and Reboot each ask for confirmation first. Queuing Ok lets the request go out.
        if (type == static_cast<int>(Operation::Set) || type == static_cast<int>(Operation::Reboot))
            prompter.queueAnswer(Answer::Ok);
        return operations.start(static_cast<Operation>(type), argument);
    }

    // Declaration order is construction order: the prompter comes before the host and models that
    // take it, and the engine and operations come after every part they refer to.
    test::RecordingPrompter prompter;
    FakeHost host{prompter};
    FakeBuilder builder;
    RecordingSink sink;
    ParameterModel parameters{prompter};
    ConfigurationListModel list{parameters};
    MonitorTableModel table;
    RequestEngine engine{host, sink, prompter};
    ManagementOperations operations{host, builder, engine, prompter, {parameters, list, table}, kFast};
    QSignalSpy ended{&engine, &RequestEngine::operationEnded};

    // Waits for the next end the engine announces and returns it.
    std::pair<Operation, OperationOutcome> nextEnd()
    {
        // m_seen marks how many ends were already returned. With no new end within 2 s, a fixed
        // Get/Cancelled pair is returned in place of an end.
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
    // 5 and -1 lie outside the operation numbers, so start returns 0 and shows "Unknown
    // operation." each time.
    EXPECT_EQ(start(5), 0);
    EXPECT_EQ(start(-1), 0);
    ASSERT_EQ(prompter.messages().size(), 2u);
    EXPECT_EQ(prompter.messages()[0].text, "Unknown operation.");
    EXPECT_TRUE(sink.sent.empty());
}

TEST_F(RequestEngineTest, SendingRuleByProtocolAndSearchType)
{
    // For protocol "1", a zero byte is appended to the built {0x03, 0xA0} and the request always
    // goes to the device's IP. For protocol "2", the bytes go out as built, and a probe row off
    // the subnet is broadcast. Every case uses port 2002.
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
        // Reset because each start sets busy, and the next case checks it again.
        host.busy = false;
        EXPECT_EQ(start(0), 1);
        ASSERT_EQ(sink.sent.size(), 1u) << c.protocol << c.search;
        EXPECT_EQ(sink.sent[0].address, c.address);
        EXPECT_EQ(sink.sent[0].port, 2002);
        EXPECT_EQ(sink.sent[0].bytes, c.bytes);
        EXPECT_TRUE(host.busy);
        EXPECT_TRUE(engine.isTimerActive(Operation::Get));
        // 0 is the number of Get, as start(0) shows.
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
        EXPECT_EQ(start(0), 1) << "a message was shown";
        ASSERT_EQ(prompter.messages().size(), 1u);
        EXPECT_EQ(prompter.messages()[0].caption, "Error");
        EXPECT_EQ(prompter.messages()[0].text, std::string("Can't send to ") + ip);
        EXPECT_EQ(prompter.messages()[0].icon, MessageIcon::Error);
        EXPECT_TRUE(sink.sent.empty());
        EXPECT_FALSE(engine.isTimerActive(Operation::Get));
        EXPECT_FALSE(host.busy);
    }
}

TEST_F(RequestEngineTest, RefusedBuildSendsNothing)
{
    builder.refuse = true;
    // A refused build returns 0, sends nothing and still announces a NotSent end.
    EXPECT_EQ(start(1), 0);
    EXPECT_EQ(engine.currentOperation(), kNoOperation);
    EXPECT_EQ(nextEnd(), End(Operation::Set, OperationOutcome::NotSent));
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_FALSE(engine.isTimerActive(Operation::Set));
    EXPECT_FALSE(host.busy);
    EXPECT_TRUE(engine.isIdle());
}

TEST_F(RequestEngineTest, UnreachableDeviceEndsTheOperationAsNotSent)
{
    host.row.setField(ColIp, "0.0.0.0");
    // start returns 1 here too, since the error message counts as handling, yet the announced end
    // is NotSent.
    EXPECT_EQ(start(2), 1);
    EXPECT_EQ(nextEnd(), End(Operation::Reboot, OperationOutcome::NotSent));
    EXPECT_TRUE(engine.isIdle());
}

TEST_F(RequestEngineTest, GetTimeOutMarksRowByStoredCredentials)
{
    for (const bool stored : {true, false}) {
        host.stored = stored;
        // Reset each round, because the previous timeout overwrote the status.
        host.row.setField(ColStatus, "STATUS_CORRECT_ID");
        host.noticesShown = 0;
        start(0);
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
    start(0);
    // Set before the answer and left unchanged by it. Completing lasts until the completion timer
    // runs out, and only then is the end announced.
    host.row.setField(ColStatus, "STATUS_GET_SUCCESS");
    answer(engine, RespGet);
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
    // A second engine and set of operations with zero completion, so the first has no timers of
    // its own running.
    RequestEngine cli{host, sink, prompter};
    ManagementOperations cliOperations{host, builder, cli, prompter, {parameters, list, table}, immediate};
    QSignalSpy cliEnded(&cli, &RequestEngine::operationEnded);
    builder.getResumeRows = {5};  // the first part was cut
    cliOperations.start(Operation::Get);
    host.row.setField(ColStatus, "STATUS_GET_SUCCESS");
    // Resume 5 from the builder makes the first answer send a follow-up part. Since that part
    // awaits its own answer, the zero completion does not end the Get yet.
    answer(cli, RespGet);  // the follow-up part goes out
    EXPECT_EQ(cli.phase(), OperationPhase::AwaitingAnswer) << "the follow-up's answer is still awaited";
    // The builder's resume rows are used up, so this part has no follow-up and the Get ends
    // answered.
    answer(cli, RespGet);
    ASSERT_TRUE(cliEnded.wait(2000));
    EXPECT_EQ(cliEnded.at(0).at(1).value<OperationOutcome>(), OperationOutcome::Answered);
    EXPECT_TRUE(cli.isIdle());
}

TEST_F(RequestEngineTest, RefusalEndsWhateverIsInFlight)
{
    for (const int type : {0, 1, 2}) {
        start(type);
        engine.refuse();
        EXPECT_EQ(nextEnd(), End(static_cast<Operation>(type), OperationOutcome::Refused));
        EXPECT_TRUE(engine.isIdle()) << type;
        EXPECT_FALSE(host.busy);
    }
    // With nothing in flight, refuse announces nothing: the count stays at the three ends from the
    // loop.
    engine.refuse();  // nothing in flight: nothing to announce
    EXPECT_EQ(ended.count(), 3);
}

TEST_F(RequestEngineTest, SetAndRebootTimeOutsTellTheUser)
{
    start(1);
    ASSERT_EQ(nextEnd(), End(Operation::Set, OperationOutcome::TimedOut));
    EXPECT_FALSE(host.busy);
    // A set timeout sets setUnanswered and tells the user to reboot.
    EXPECT_TRUE(operations.setUnanswered());
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].text,
              "No response to set command from device...\nYou must reboot the device to apply changes if any.\n"
              "Please press \"Reboot\" button or select \"Device > Reboot\" on the menu to reboot the device.");
    start(2);
    EXPECT_TRUE(host.busy);
    ASSERT_EQ(nextEnd(), End(Operation::Reboot, OperationOutcome::TimedOut));
    EXPECT_FALSE(host.busy);
    EXPECT_TRUE(operations.rebootUnanswered());
    ASSERT_EQ(prompter.messages().size(), 2u);
    EXPECT_EQ(prompter.messages()[1].text,
              "No response to reboot command from device...\nPlease try again if the device is not rebooted.");
    EXPECT_EQ(engine.currentOperation(), kNoOperation);
    // The queued Ok lets this set go out, and starting it clears the earlier unanswered flag.
    start(1);
    EXPECT_FALSE(operations.setUnanswered()) << "a new set starts unanswered-free";
}

TEST_F(RequestEngineTest, GetStopsMonitoring)
{
    operations.pacing().startInterval(10000);
    // With the pacing active and a poll cycle in flight, starting a Get stops both, closes the
    // diagnosis once and ends the cycle as Cancelled.
    start(4);  // a poll cycle in flight
    start(0);
    EXPECT_FALSE(operations.pacing().isIntervalActive());
    EXPECT_FALSE(engine.isTimerActive(Operation::MonitorPortStatus));
    EXPECT_EQ(host.diagnosisClosed, 1);
    EXPECT_EQ(nextEnd(), End(Operation::MonitorPortStatus, OperationOutcome::Cancelled));
    EXPECT_TRUE(engine.isCurrent(Operation::Get));
}

TEST_F(RequestEngineTest, PortListWithoutAnswerLeavesMonitorStale)
{
    // Preset so the test can see the port list timeout clear it.
    host.busy = true;
    start(3);
    ASSERT_EQ(nextEnd(), End(Operation::MonitorPortList, OperationOutcome::TimedOut));
    EXPECT_FALSE(host.busy);
    EXPECT_TRUE(host.monitorStale);
    EXPECT_EQ(host.noticesShown, 1);
    // With no port list answer, no port status request was ever built.
    EXPECT_TRUE(builder.ports.empty());
}

TEST_F(RequestEngineTest, PollCyclePollsEveryPortThenWaitsTheInterval)
{
    host.row.setField(ColProtocol, "2");
    QSignalSpy sent(&engine, &RequestEngine::requestSent);
    start(3);
    // The port list answer's portByte 2 gives two ports, named "1" and "2".
    answer(engine, RespPortList, 2, MessageClass::Monitor);  // the port list response arrived
    ASSERT_EQ(nextEnd(), End(Operation::MonitorPortList, OperationOutcome::Answered));
    EXPECT_EQ(builder.ports, (std::vector<std::string>{"1", "2"}));
    EXPECT_FALSE(host.monitorStale);

    // Both ports answer; when the cycle's timer expires the next cycle waits for the interval.
    answer(engine, RespPortStatus, 1, MessageClass::Monitor);
    answer(engine, RespPortStatus, 2, MessageClass::Monitor);
    ASSERT_EQ(nextEnd(), End(Operation::MonitorPortStatus, OperationOutcome::Answered));
    EXPECT_TRUE(operations.pacing().isIntervalActive());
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
    // The probe ends after the interval (host.interval × millisPerIntervalSecond) plus three
    // deferral periods, so at least two deferrals pass before any request.
    probeEnds.start(kFast.millisPerIntervalSecond * host.interval + 3 * kFast.deferral);
    ASSERT_TRUE(sent.wait(2000));
    EXPECT_FALSE(host.probeRunning) << "no port was polled while the probe ran";
    // Four entries: "1" and "2" from the first cycle, then both again from this one.
    EXPECT_EQ(builder.ports.size(), 4u) << "the next cycle polled both ports";
}

TEST_F(RequestEngineTest, NoPortCountMeansNoPollAndAFailure)
{
    // With no port count there is no port to ask, yet the cycle's timer runs, so the cycle ends as
    // a timeout.
    host.row.setField(ColPortCount, "");
    host.busy = true;
    start(4);
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_TRUE(engine.isTimerActive(Operation::MonitorPortStatus));
    ASSERT_EQ(nextEnd(), End(Operation::MonitorPortStatus, OperationOutcome::TimedOut));
    EXPECT_FALSE(host.busy);
    EXPECT_TRUE(host.monitorStale);
    EXPECT_EQ(host.noticesShown, 1);
}

// Whatever ends an operation first, it announces exactly one end: a later refusal, answer,
// stop of the monitor or its own timers add none.
TEST_F(RequestEngineTest, EveryOperationEndsExactlyOnce)
{
    // end brings about the first end of the operation; again tries to cause a second one; outcome
    // is the single end expected.
    struct Case {
        const char* what;
        int type;
        std::function<void()> end;
        std::function<void()> again;
        OperationOutcome outcome;
    };
    const auto refuse = [this] { engine.refuse(); };
    const auto stop = [this] { operations.stopMonitoring(); };
    const auto nothing = [] {};
    const Case cases[] = {
        {"get timed out, then refused", 0, nothing, refuse, OperationOutcome::TimedOut},
        {"set answered, then its time-out passes", 1, [this] { answer(engine, RespSet); }, nothing,
         OperationOutcome::Answered},
        {"reboot refused, then refused again", 2, refuse, refuse, OperationOutcome::Refused},
        {"port list cancelled, then stopped again", 3, stop, stop, OperationOutcome::Cancelled},
        {"poll cycle answered by both ports", 4,
         [this] {
             answer(engine, RespPortStatus, 1, MessageClass::Monitor);
             answer(engine, RespPortStatus, 2, MessageClass::Monitor);
         },
         stop, OperationOutcome::Answered},
    };
    for (const Case& c : cases) {
        // Set again each round, because the poll-cycle case needs the two ports it answers.
        host.row.setField(ColPortCount, "2");
        start(c.type);
        ASSERT_NE(engine.inFlight(), nullptr) << c.what;
        // The spy listens on the operation object itself, so an end from a replacement operation
        // would not count here.
        QSignalSpy finished(engine.inFlight(), &EngineOperation::finished);
        c.end();
        // Refusal, stop and answers end the operation at once. A timeout or completion ends it
        // later on a timer.
        if (finished.isEmpty()) {
            ASSERT_TRUE(finished.wait(2000)) << c.what;
        }
        c.again();
        // Waiting three reboot timeouts gives any timer left running time to fire.
        EXPECT_FALSE(finished.wait(3 * kFast.reboot)) << c.what;
        ASSERT_EQ(finished.count(), 1) << c.what;
        EXPECT_EQ(finished.at(0).at(0).value<OperationOutcome>(), c.outcome) << c.what;
        EXPECT_TRUE(engine.isIdle()) << c.what;
    }
}

// A new operation replaces the one in flight: the replaced one stops its timers, announces no
// end and takes no answer.
TEST_F(RequestEngineTest, ReplacedOperationEndsSilentlyAndTakesNoAnswer)
{
    start(1);
    QPointer<EngineOperation> set = engine.inFlight();
    ASSERT_TRUE(set);
    QSignalSpy setFinished(set.data(), &EngineOperation::finished);
    start(0);
    EXPECT_TRUE(engine.isCurrent(Operation::Get));
    // The replaced set may already be deleted, which leaves the QPointer null, or else it has
    // ended.
    EXPECT_TRUE(!set || set->hasEnded());
    // RespSet does not complete a Get, so the Get still ends by timing out.
    answer(engine, RespSet);  // the set's late answer reaches the get only
    EXPECT_TRUE(engine.isCurrent(Operation::Get));
    ASSERT_EQ(nextEnd(), End(Operation::Get, OperationOutcome::TimedOut));
    EXPECT_FALSE(ended.wait(3 * kFast.set)) << "no end of the replaced set follows";
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(setFinished.count(), 0);
    // The replaced set never counts as unanswered, and no set-timeout message was shown.
    EXPECT_FALSE(operations.setUnanswered());
    for (const auto& message : prompter.messages())
        EXPECT_NE(message.text.rfind("No response to set command", 0), 0u) << message.text;
}

// Set Confirm before every part of a set, Reboot Confirm before a reboot: a request goes out
// only when the answer is Ok.
TEST_F(RequestEngineTest, SetAndRebootAreConfirmedFirst)
{
    host.row.setField(ColProtocol, "2");
    // Cancel gives 0 and a NotSent end before any set is built.
    prompter.queueAnswer(Answer::Cancel);
    EXPECT_EQ(operations.start(Operation::Set), 0);
    EXPECT_EQ(nextEnd(), End(Operation::Set, OperationOutcome::NotSent));
    EXPECT_EQ(builder.setsBuilt, 0);
    EXPECT_TRUE(sink.sent.empty());
    ASSERT_EQ(prompter.entries().size(), 1u);
    EXPECT_EQ(prompter.entries()[0].caption, "Set Confirm");
    EXPECT_EQ(prompter.entries()[0].text, "You are to update parameter values !\nDo you want to continue ?");
    EXPECT_EQ(prompter.entries()[0].icon, MessageIcon::Question);
    EXPECT_EQ(prompter.entries()[0].question, QuestionId::SetConfirm);

    prompter.clear();
    // Resume 12 gives a second part. It is confirmed separately, so two Ok answers are queued.
    builder.setResumeRows = {12};  // the set was cut: a second part follows its answer
    prompter.queueAnswer(Answer::Ok);
    prompter.queueAnswer(Answer::Ok);
    ASSERT_EQ(operations.start(Operation::Set), 1);
    answer(engine, RespSet);
    // The second part went out after the first answer, once its own confirmation was answered Ok.
    EXPECT_EQ(sink.sent.size(), 2u);
    EXPECT_EQ(prompter.entries().size(), 2u);  // each part is confirmed
    answer(engine, RespSet);
    ASSERT_EQ(nextEnd(), End(Operation::Set, OperationOutcome::Answered));
    ASSERT_EQ(prompter.entries().size(), 3u);
    // After the set is answered, a third question asks whether to reboot.
    EXPECT_EQ(prompter.entries()[2].question, QuestionId::RebootAfterSet);

    prompter.clear();
    prompter.queueAnswer(Answer::Cancel);
    EXPECT_EQ(operations.start(Operation::Reboot), 0);
    EXPECT_EQ(builder.rebootsBuilt, 0);
    ASSERT_EQ(prompter.entries().size(), 1u);
    EXPECT_EQ(prompter.entries()[0].caption, "Reboot Confirm");
    EXPECT_EQ(prompter.entries()[0].text,
              "You are to reboot the device !\nIt makes device sleep somewhile.\nDo you want to reboot device(s) now?");
    EXPECT_EQ(prompter.entries()[0].question, QuestionId::RebootConfirm);
    prompter.queueAnswer(Answer::Ok);
    EXPECT_EQ(operations.start(Operation::Reboot), 1);
    EXPECT_EQ(builder.rebootsBuilt, 1);
    // Three datagrams: the two set parts and this reboot. The reboot-after-set question sent none,
    // since rebootsBuilt was still 0.
    EXPECT_EQ(sink.sent.size(), 3u);
}

}  // namespace
