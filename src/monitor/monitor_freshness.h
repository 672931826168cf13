#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace quenda {

class MonitorTableModel;

// How fresh the monitor table is: the time its ports were last written by a poll answer,
// forgotten when the table is emptied or laid out anew (another device, a new port list).
// changed() follows every update and every second, so that "5 s ago" keeps counting.
class MonitorFreshness final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonitorFreshness)

public:
    using Clock = std::function<QDateTime()>;

    explicit MonitorFreshness(MonitorTableModel& table, Clock clock = &QDateTime::currentDateTime,
                              QObject* parent = nullptr);

    std::optional<QDateTime> lastUpdated() const { return m_lastUpdated; }
    // "Updated 14:03:12 (5 s ago)", "Waiting for the first answer" or, without ports, "".
    QString text() const;

signals:
    void changed();

private:
    MonitorTableModel& m_table;
    Clock m_clock;
    QTimer m_tick;
    std::optional<QDateTime> m_lastUpdated;
};

}  // namespace quenda
