/*
 * Holds the timing and end-of-life rules that every management operation shares. A subclass sends
 * through the channel it receives in begin. After sending it calls awaitAnswer to arm the answer
 * time-out. After handling an answer it calls completeAfterAnswer to run the completion period.
 * When either timer fires, expired runs. Every path that ends the operation sets m_ended. After
 * that, sends fail and timer callbacks do nothing. finished is emitted at most once and never
 * after abandon.
 */
#include "protocol/engine_operation.h"

#include <algorithm>

namespace quenda {

// Negative periods are treated as 0.
EngineOperation::EngineOperation(Operation kind, int answerTimeoutMs, int completionMs, QObject* parent)
    : QObject(parent), m_kind(kind), m_answerTimeoutMs(std::max(0, answerTimeoutMs)),
      m_completionMs(std::max(0, completionMs))
{
    for (QTimer* timer : {&m_answerTimeout, &m_completion}) {
        timer->setSingleShot(true);
        // Time-outs must never end early.
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, [this] {
            // A time-out already queued when the operation ended is ignored here.
            if (!m_ended)
                expired();
        });
    }
}

int EngineOperation::begin(RequestChannel& channel)
{
    m_channel = &channel;
    return start();
}

void EngineOperation::abandon()
{
    m_answerTimeout.stop();
    m_completion.stop();
    m_phase = OperationPhase::Idle;
    m_ended = true;
}

bool EngineOperation::send(const RequestBytes& message)
{
    // Sending fails before begin has set the channel, and after the end.
    return m_channel && !m_ended && m_channel->send(message);
}

void EngineOperation::awaitAnswer()
{
    if (m_ended)
        return;
    // A follow-up request sent while completing restarts the wait for an answer and cancels the
    // pending completion.
    m_completion.stop();
    m_phase = OperationPhase::AwaitingAnswer;
    m_answerHandled = false;
    m_answerTimeout.start(m_answerTimeoutMs);
}

int EngineOperation::endUnbuilt()
{
    finish(OperationOutcome::NotSent);
    return 0;
}

int EngineOperation::sendAndAwait(const RequestBytes& message)
{
    if (message.empty() || !send(message))
        finish(OperationOutcome::NotSent);
    else
        awaitAnswer();
    // 1 is returned even when nothing went out, because the operation has then ended through
    // finish.
    return 1;
}

void EngineOperation::completeAfterAnswer(bool followUpSent)
{
    if (m_ended)
        return;
    m_answerHandled = true;
    // With an immediate completion, the follow-up's answer time-out keeps running and the phase
    // stays AwaitingAnswer. Otherwise a 0 ms completion fires on a later event loop pass and
    // reaches expired.
    if (followUpSent && m_completionMs == 0)
        return;
    m_phase = OperationPhase::Completing;
    m_answerTimeout.stop();
    m_completion.start(m_completionMs);
}

void EngineOperation::finish(OperationOutcome outcome)
{
    if (m_ended)
        return;
    m_answerTimeout.stop();
    m_completion.stop();
    m_phase = OperationPhase::Idle;
    m_ended = true;
    emit finished(outcome);
}

}  // namespace quenda
