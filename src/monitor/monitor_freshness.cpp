/*
 * Tracks when the monitor table last received data: each dataChanged stamps the clock and starts a
 * one-second tick that emits changed again, and a modelReset forgets the stamp and stops the tick.
 * text() turns that state into the status bar string.
 */
#include "monitor/monitor_freshness.h"

#include "monitor/monitor_table_model.h"

namespace quenda {

MonitorFreshness::MonitorFreshness(MonitorTableModel& table, Clock clock, QObject* parent)
    : QObject(parent), m_table(table), m_clock(std::move(clock))
{
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &MonitorFreshness::changed);
    connect(&table, &QAbstractItemModel::modelReset, this, [this] {
        m_lastUpdated.reset();
        m_tick.stop();
        emit changed();
    });
    connect(&table, &QAbstractItemModel::dataChanged, this, [this] {
        m_lastUpdated = m_clock();
        m_tick.start();
        emit changed();
    });
}

QString MonitorFreshness::text() const
{
    if (!m_lastUpdated)
        return m_table.rowCount() > 0 ? QString("Waiting for the first answer") : QString();
    // Clamped at 0 so that a clock moving backwards never shows a negative age.
    const qint64 seconds = std::max<qint64>(0, m_lastUpdated->secsTo(m_clock()));
    return QString("Updated %1 (%2 s ago)").arg(m_lastUpdated->toString("HH:mm:ss")).arg(seconds);
}

}  // namespace quenda
