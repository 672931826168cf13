#pragma once

#include <QObject>
#include <QTimer>

#include "protocol/management_response.h"
#include "protocol/operation_builder.h"

namespace quenda {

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

// Where an operation stands.
enum class OperationPhase : int {
    Idle,            // not started, or ended
    AwaitingAnswer,  // request sent, its time-out armed
    Completing,      // answer handled; the completion period runs before the operation ends
};

// Where an operation's requests go: the engine sends them to the selected device.
class RequestChannel {
public:
    virtual ~RequestChannel() = default;
    // false when nothing went out (no device, or "Can't send to" was shown).
    virtual bool send(const RequestBytes& message) = 0;
};

// One management operation against the selected device. It builds and sends its requests
// through the engine, takes the answers the engine routes to it while it is in flight, times
// its wait for them and ends with exactly one finished().
class EngineOperation : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EngineOperation)

public:
    // completionMs: after a handled answer the operation ends when this period has passed; 0
    // ends it at once, except that a follow-up request then keeps its own time-out.
    EngineOperation(Operation kind, int answerTimeoutMs, int completionMs, QObject* parent = nullptr);

    Operation kind() const { return m_kind; }
    OperationPhase phase() const { return m_phase; }
    bool hasEnded() const { return m_ended; }
    // false once the last answer awaited arrived: later answers are dropped while the
    // completion period still decides the end.
    bool takesAnswers() const { return !m_released && !m_ended; }
    // The answer time-out or the completion period is running.
    bool isTimerActive() const { return m_answerTimeout.isActive() || m_completion.isActive(); }
    int answerTimeout() const { return m_answerTimeoutMs; }

    // Called by the engine once this is the operation in flight. 1 when a datagram went out or
    // a message was shown, 0 when nothing was sent.
    int begin(RequestChannel& channel);
    // An answer that passed the engine's checks, while this operation is in flight.
    virtual void handleAnswer(const ManagementResponse& response) = 0;
    // The device refused the credentials: ends now.
    void refuse() { finish(OperationOutcome::Refused); }
    // Stopped from outside: ends now.
    void cancel() { finish(OperationOutcome::Cancelled); }
    // Replaced by another operation: its timers stop and it ends without announcing it.
    void abandon();

signals:
    void finished(quenda::OperationOutcome outcome);

protected:
    virtual int start() = 0;
    // The answer time-out or the completion period ran out.
    virtual void expired() = 0;

    bool send(const RequestBytes& message);
    // The request went out: the answer time-out runs.
    void awaitAnswer();
    // The builder declined (after telling why): the operation ends unsent. Answers 0, as start().
    int endUnbuilt();
    // Sends a built request and awaits its answer. An empty request, or one that cannot go out
    // ("Can't send to" was shown), ends the operation unsent, since nothing else would end it.
    // Answers 1, as start().
    int sendAndAwait(const RequestBytes& message);
    // An answer was handled: the operation ends after the completion period. A follow-up
    // request sent while handling it keeps its own time-out when the completion is immediate.
    void completeAfterAnswer(bool followUpSent = false);
    // No further answers are taken.
    void release() { m_released = true; }
    bool answerHandled() const { return m_answerHandled; }
    // Stops the timers and announces the end, once.
    void finish(OperationOutcome outcome);

private:
    Operation m_kind;
    int m_answerTimeoutMs;
    int m_completionMs;
    RequestChannel* m_channel = nullptr;
    QTimer m_answerTimeout;
    QTimer m_completion;
    OperationPhase m_phase = OperationPhase::Idle;
    bool m_answerHandled = false;
    bool m_released = false;
    bool m_ended = false;
};

}  // namespace quenda
