#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <array>
#include <string>

#include "common/device_row.h"
#include "protocol/operation_builder.h"

namespace quenda {

class DatagramSink;
class Prompter;

enum class Operation : int { Get = 0, Set = 1, Reboot = 2, MonitorPortList = 3, MonitorPortStatus = 4 };
inline constexpr int kNoOperation = -1;

// How an operation ended.
enum class OperationOutcome : int {
    Answered,   // the device answered and the answer was handled
    Refused,    // the device refused the request's credentials
    TimedOut,   // the operation's timer ran out before the answer it needed
    Cancelled,  // stopped before it could end (the monitor was stopped)
    NotSent,    // nothing went out: the builder declined, or the device cannot be reached
};

// Where the operation in flight stands.
enum class OperationPhase : int {
    Idle,            // no operation
    AwaitingAnswer,  // request sent, its time-out armed
    Completing,      // answer handled; the completion period runs before the operation ends
};

// The engine's timers; the values are the numbers the rest of the console knows them by.
enum class EngineTimer : int {
    MonitorInterval = 3,
    PortList = 7,
    PortStatus = 8,
    Get = 9,
    Set = 11,
    Reboot = 12,
    MonitorDeferral = 14,
};

// Periods in milliseconds; tests shorten them.
struct EngineTimings {
    int get = 5000;
    int set = 30000;
    int reboot = 30000;
    int portList = 5000;
    int portStatus = 5000;
    int deferral = 1000;
    // After a handled answer the operation ends when this period has passed. 0 ends it at once
    // (the command line), except that a follow-up request then keeps its own time-out.
    int completion = 1000;
    int millisPerIntervalSecond = 1000;
};

// What the engine needs of the rest of the console.
class RequestEngineHost {
public:
    virtual ~RequestEngineHost() = default;
    virtual const DeviceRow* selectedDevice() const = 0;
    virtual void setSelectedStatus(std::string_view status) = 0;
    virtual bool hasStoredCredentials(const std::string& upperCaseMac) const = 0;
    virtual void setBusy(bool busy) = 0;
    virtual bool isProbeRunning() const = 0;
    virtual void setConfigurationStale(bool stale) = 0;
    virtual void setMonitorStale(bool stale) = 0;
    virtual void showFailureNotice() = 0;
    virtual void closeFailureNotice() = 0;
    virtual void closeDiagnosis() = 0;
    virtual int monitorIntervalSeconds() const = 0;
    virtual bool isSameSubnet(const std::string& ip) const = 0;
};

// Progress of one monitor poll cycle, filled by the responses.
struct MonitorPoll {
    bool answered = false;
    int answeredPorts = 0;
    int portCount = 0;
};

// Runs at most one management operation at a time against the selected device and owns its
// whole life: builds the request, sends it the way the device is reached, keeps the busy
// state and the operation's timer, and ends the operation, announcing how it ended, when an
// answer has been handled, the device refused, or a timer ran out. The response handler reads
// the answers and asks the engine for these transitions.
class RequestEngine final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RequestEngine)

public:
    RequestEngine(RequestEngineHost& host, OperationBuilder& builder, DatagramSink& sink, Prompter& prompter,
                  EngineTimings timings = {}, QObject* parent = nullptr);

    // Returns 1 when a datagram went out or a message was shown, 0 when nothing was sent.
    int requestOperation(int type, int argument);
    // Kills the monitor's timers (ending a monitor operation in flight as cancelled) and
    // closes the Diagnosis window.
    void stopMonitoring();

    int currentOperation() const { return m_currentOperation; }
    bool isCurrent(Operation operation) const { return m_currentOperation == static_cast<int>(operation); }
    OperationPhase phase() const { return m_phase; }
    // No operation in flight and none of the operation timers armed (the monitor's interval
    // and deferral timers are pauses between operations, not operations).
    bool isIdle() const;
    EngineTimer armedTimer() const { return m_armedTimer; }
    bool hasArmedTimer() const { return m_hasArmedTimer; }
    bool isTimerActive(EngineTimer timer) const;
    const EngineTimings& timings() const { return m_timings; }
    // The longest an operation of this type waits for its answer.
    int answerTimeout(Operation operation) const;

    // Transitions asked for by the response handler:
    // the answer to the operation guarded by timer was handled; the operation ends after the
    // completion period through the timer's own handler. A follow-up request sent while
    // handling it keeps its own time-out when the completion is immediate.
    void completeAfterAnswer(EngineTimer timer, bool followUpSent = false);
    // The answer ends this operation now: its timer is killed, busy cleared, the end announced.
    void finish(Operation operation, OperationOutcome outcome);
    // The device refused the credentials: whatever operation is in flight ends, with its timer.
    void refuse();
    // The current operation is over but its timer's handler still decides the outcome (the
    // last port of a poll cycle answered).
    void releaseOperation() { m_currentOperation = kNoOperation; }

    // Where the last request went: its answer must come from there (unicast) or name the
    // device's MAC (broadcast).
    const QHostAddress& lastDestination() const { return m_lastDestination; }
    bool lastSentByBroadcast() const { return m_lastBroadcast; }

    bool setUnanswered() const { return m_setUnanswered; }
    bool rebootUnanswered() const { return m_rebootUnanswered; }
    MonitorPoll& monitorPoll() { return m_monitorPoll; }

    // For tests of the monitor's timers.
    void armTimer(EngineTimer timer, int milliseconds);

signals:
    // A datagram went out (after the pad byte rule).
    void requestSent(quenda::Operation operation);
    // An operation ended; the engine's state (current operation, busy, unanswered marks)
    // already shows it.
    void operationEnded(quenda::Operation operation, quenda::OperationOutcome outcome);

private:
    QTimer& timer(EngineTimer which) { return m_timers[slotOf(which)]; }
    const QTimer& timer(EngineTimer which) const { return m_timers[slotOf(which)]; }
    static size_t slotOf(EngineTimer which);
    void killTimer(EngineTimer which) { timer(which).stop(); }
    void start(Operation operation);
    void end(Operation operation, OperationOutcome outcome);
    bool sendToSelected(const RequestBytes& message);
    void startPollCycle();
    void onTimer(EngineTimer which);
    void onGetExpired();
    void onSetExpired();
    void onRebootExpired();
    void onPortListExpired();
    void onPortStatusExpired();
    void onMonitorIntervalExpired();
    void onDeferralExpired();

    RequestEngineHost& m_host;
    OperationBuilder& m_builder;
    DatagramSink& m_sink;
    Prompter& m_prompter;
    EngineTimings m_timings;
    std::array<QTimer, 7> m_timers;
    int m_currentOperation = kNoOperation;
    OperationPhase m_phase = OperationPhase::Idle;
    EngineTimer m_armedTimer = EngineTimer::Get;
    bool m_hasArmedTimer = false;
    bool m_answerHandled = false;
    QHostAddress m_lastDestination;
    bool m_lastBroadcast = false;  // since the current operation's last request went out
    bool m_setUnanswered = false;
    bool m_rebootUnanswered = false;
    MonitorPoll m_monitorPoll;
};

}  // namespace quenda
