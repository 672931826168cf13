#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/device_row.h"
#include "management/configuration_json.h"
#include "management/management_session_factory.h"
#include "service/service_snapshot.h"

namespace quenda {

class MonitorStarter;

// What the last poll of one device found, kept between polls.
struct PolledDevice {
    DeviceSnapshot snapshot;
    // The device's row of the device table at its last poll.
    DeviceRow row;
    // The configuration of the last answered get, as `get` lists it.
    std::vector<ConfigurationLine> configuration;
    // The monitor table of the last answered poll cycle: column captions and row texts.
    std::vector<std::string> monitorColumns;
    std::vector<std::vector<std::string>> monitorRows;
};

// Polls every device of the device table in turn, one device at a time on one management
// session: a full get of the device (its reachability and configuration) and, for a device
// whose product and firmware have a monitor, the port list and one poll cycle of its ports.
// Nothing is written to a device. A cycle starts every interval (or at once when the last
// one took longer). Between two devices the poller can lend the session to a write
// (runBetweenDevices), so a write and a poll never share the engine.
class FleetPoller final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FleetPoller)

public:
    FleetPoller(ManagementParts parts, EngineTimings timings, int intervalMs, QObject* parent = nullptr);
    ~FleetPoller() override;

    void start();
    // Stops after the operation in flight ends (or at once when none is).
    void stop();

    // Polled devices by upper-case MAC address, in the table's order.
    std::vector<const PolledDevice*> devices() const;
    const PolledDevice* device(const std::string& mac) const;
    uint64_t completedCycles() const { return m_cycles; }
    std::optional<double> lastCycleSeconds() const { return m_lastCycleSeconds; }

    ManagementSession& session() { return *m_session; }
    DeviceInventory& inventory() { return m_parts.inventory; }
    const WorkingDirectory& workingDirectory() const { return m_parts.workingDirectory; }
    // Runs job with the session to itself as soon as no poll is in flight; the job calls its
    // argument when it is done, and polling goes on.
    void runBetweenDevices(std::function<void(std::function<void()> done)> job);

signals:
    void cycleFinished();
    // A device answered its poll after not answering (or at its first poll), or the reverse.
    void deviceUpChanged(const quenda::DeviceSnapshot& device);

private:
    enum class Phase { Idle, Get, Monitor, Lent };

    void startCycle();
    void pollNext();
    void finishDevice(bool up);
    void onOperationEnded(int operation, int outcome);
    void startMonitor();
    void endMonitor();
    void afterGet();
    void scheduleNext();
    bool runPendingJob();
    // The device table row of the MAC address (upper case), looked for first at hint; -1.
    int rowOf(const std::string& mac, int hint) const;

    ManagementParts m_parts;
    std::unique_ptr<ManagementSession> m_session;
    std::unique_ptr<MonitorStarter> m_starter;
    int m_intervalMs;
    QTimer m_cycleTimer;
    QTimer m_deadline;
    QElapsedTimer m_cycleClock;
    QElapsedTimer m_deviceClock;
    std::vector<std::string> m_order;
    std::map<std::string, PolledDevice> m_devices;
    std::vector<std::string> m_cycleMacs;
    size_t m_next = 0;
    std::string m_current;
    Phase m_phase = Phase::Idle;
    bool m_getAnswered = false;
    bool m_monitorAnswered = false;
    bool m_running = false;
    bool m_inCycle = false;
    uint64_t m_cycles = 0;
    std::optional<double> m_lastCycleSeconds;
    std::vector<std::function<void(std::function<void()>)>> m_jobs;
};

}  // namespace quenda
