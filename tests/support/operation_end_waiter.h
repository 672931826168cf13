#pragma once

#include <QSignalSpy>

#include <optional>

#include "protocol/request_engine.h"

namespace quenda::test {

// Records the ends the request engine announces and waits on them: each call returns the
// outcome of the next end of that operation type not yet returned.
class OperationEndWaiter final {
public:
    explicit OperationEndWaiter(RequestEngine& engine) : m_ended(&engine, &RequestEngine::operationEnded) {}

    // nullopt when no such end came within the time-out.
    std::optional<OperationOutcome> waitFor(Operation operation, int timeoutMs = 5000)
    {
        for (;;) {
            while (m_seen < m_ended.count()) {
                const QList<QVariant> arguments = m_ended.at(m_seen++);
                if (arguments.at(0).value<Operation>() == operation)
                    return arguments.at(1).value<OperationOutcome>();
            }
            if (!m_ended.wait(timeoutMs))
                return std::nullopt;
        }
    }

private:
    QSignalSpy m_ended;
    qsizetype m_seen = 0;
};

}  // namespace quenda::test
