#include "history/history_problem.h"

namespace quenda {

HistoryProblem& HistoryProblem::instance()
{
    // Never deleted: writer threads may still report while the process ends.
    static auto* problem = new HistoryProblem;
    return *problem;
}

void HistoryProblem::report(const QString& text)
{
    {
        std::lock_guard lock(m_mutex);
        m_text = text;
    }
    emit reported(text);
}

QString HistoryProblem::text() const
{
    std::lock_guard lock(m_mutex);
    return m_text;
}

}  // namespace quenda
