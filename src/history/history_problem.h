#pragma once

#include <QObject>
#include <QString>

#include <mutex>

namespace quenda {

// The history's failure (a locked, corrupt or full database), once per writer, for whoever
// shows it: the writer thread reports here, and the window's receivers get it queued on their
// own thread. The last text stays for a window that connects later.
class HistoryProblem final : public QObject {
    Q_OBJECT

public:
    static HistoryProblem& instance();

    void report(const QString& text);
    QString text() const;

signals:
    void reported(const QString& text);

private:
    HistoryProblem() = default;

    mutable std::mutex m_mutex;
    QString m_text;
};

}  // namespace quenda
