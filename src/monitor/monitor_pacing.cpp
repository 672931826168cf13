/*
 * Runs two single-shot precise timers, the interval and the probe deferral, which both end in
 * startCycleUnlessProbing. That step either starts the deferral again while a probe runs, or sets
 * busy and emits cycleDue. Starting the interval cancels any deferral, so only one wait runs at a
 * time.
 */
#include "monitor/monitor_pacing.h"

#include <algorithm>
#include <cstdint>

#include "monitor/monitor_host.h"
#include "protocol/request_engine.h"

namespace quenda {

MonitorPacing::MonitorPacing(MonitorHost& host, const EngineTimings& timings, QObject* parent)
    : QObject(parent), m_host(host), m_timings(timings)
{
    for (QTimer* timer : {&m_interval, &m_deferral}) {
        timer->setSingleShot(true);
        // The pause between polls must never end early.
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, &MonitorPacing::startCycleUnlessProbing);
    }
}

qint64 MonitorPacing::intervalMilliseconds() const
{
    // Example: 5 seconds at 1000 ms per interval second gives 5000 ms. The product is widened to
    // qint64 and clamped to INT32_MAX in scheduleNextCycle, since QTimer takes an int.
    return static_cast<qint64>(m_host.monitorIntervalSeconds()) * m_timings.millisPerIntervalSecond;
}

void MonitorPacing::scheduleNextCycle()
{
    startInterval(static_cast<int>(std::min<qint64>(intervalMilliseconds(), INT32_MAX)));
}

void MonitorPacing::startInterval(int milliseconds)
{
    m_deferral.stop();
    m_interval.start(std::max(0, milliseconds));
}

void MonitorPacing::stop()
{
    m_interval.stop();
    m_deferral.stop();
}

bool MonitorPacing::cycleNow()
{
    // Only a running interval is cut short; while a deferral runs this returns false, so a running
    // probe still holds the cycle back.
    if (!m_interval.isActive())
        return false;
    stop();
    startCycleUnlessProbing();
    return true;
}

void MonitorPacing::startCycleUnlessProbing()
{
    if (m_host.isProbeRunning()) {
        m_deferral.start(std::max(0, m_timings.deferral));
        return;
    }
    m_host.setBusy(true);
    emit cycleDue();
}

}  // namespace quenda
