#pragma once

#include <QObject>
#include <QTimer>

namespace quenda {

class MonitorHost;
struct EngineTimings;

// The pause between two poll cycles: the settings' monitoring interval, then, while a probe
// runs, further waits of the deferral period. cycleDue() asks for the next cycle (busy is
// already set).
class MonitorPacing final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonitorPacing)

public:
    MonitorPacing(MonitorHost& host, const EngineTimings& timings, QObject* parent = nullptr);

    // A cycle was answered: the next one follows after the interval.
    void scheduleNextCycle();
    // The next cycle follows after this many milliseconds.
    void startInterval(int milliseconds);
    void stop();
    // Ends the pause now: the next cycle is due at once (as after the interval, so a probe
    // still defers it). False when no pause runs (a cycle is under way, or monitoring stopped).
    bool cycleNow();

    qint64 intervalMilliseconds() const;
    bool isIntervalActive() const { return m_interval.isActive(); }
    bool isDeferralActive() const { return m_deferral.isActive(); }
    bool isPausing() const { return isIntervalActive() || isDeferralActive(); }

signals:
    void cycleDue();

private:
    void startCycleUnlessProbing();

    MonitorHost& m_host;
    const EngineTimings& m_timings;
    QTimer m_interval;
    QTimer m_deferral;
};

}  // namespace quenda
