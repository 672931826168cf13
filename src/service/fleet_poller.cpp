/*
 * Polls the device table one device at a time through a single management session, driven by the
 * phase (Idle, Get, Monitor, Lent). A cycle copies the table's MACs, then pollNext selects each
 * row and sends a get; an up device then goes on to the monitor. Engine signals move the phase on,
 * and finishDevice records the result and queues the next device on the event loop. A deadline,
 * re-armed at each request the poll sends, ends a device whose operation never reports back. Lent
 * jobs run only from Idle and keep the session until their done callback hands it back.
 */
#include "service/fleet_poller.h"

#include <QDateTime>

#include "common/console_state.h"
#include "common/mac_text.h"
#include "inventory/device_inventory.h"
#include "inventory/device_list.h"
#include "inventory/device_table.h"
#include "monitor/monitor_starter.h"

namespace quenda {

namespace {

// The engine ends every operation by its own timers; the poller gives up on a device only
// when this much more has passed (a fault, never the normal way to end).
constexpr int kWaitMarginMs = 2000;

// Text that is empty or not an unsigned number after trimming counts as 0.
uint64_t counterText(const QString& text)
{
    bool ok = false;
    const qulonglong value = text.trimmed().toULongLong(&ok);
    return ok ? value : 0;
}

}  // namespace

FleetPoller::FleetPoller(ManagementParts parts, EngineTimings timings, int intervalMs, QObject* parent)
    : QObject(parent), m_parts(parts), m_session(makeManagementSession(parts, timings)), m_intervalMs(intervalMs)
{
    // The starter is given the session; since m_starter is declared after m_session, it is
    // destroyed before the session.
    m_starter = std::make_unique<MonitorStarter>(parts.inventory, parts.prompter, parts.state, *m_session);
    // The cycle timer is restarted by pollNext at each cycle end, and the deadline by each request
    // the poll sends.
    m_cycleTimer.setSingleShot(true);
    m_deadline.setSingleShot(true);
    connect(&m_cycleTimer, &QTimer::timeout, this, &FleetPoller::startCycle);
    RequestEngine& engine = m_session->engine();
    // Every end of an operation on the shared engine arrives here, including those of lent jobs;
    // onOperationEnded ignores them unless the phase is Get or Monitor.
    connect(&engine, &RequestEngine::operationEnded, this, [this](Operation operation, OperationOutcome outcome) {
        onOperationEnded(static_cast<int>(operation), static_cast<int>(outcome));
    });
    connect(&engine, &RequestEngine::requestSent, this, [this](Operation operation) {
        // Requests sent by a lent job do not arm the deadline, because the phase is then Lent.
        // Each poll request restarts the deadline with that operation's answer timeout plus 2000
        // ms.
        if (m_phase == Phase::Get || m_phase == Phase::Monitor)
            m_deadline.start(m_session->operations().timings().answerTimeout(operation) + kWaitMarginMs);
    });
    // Once the monitor has begun, the get has already answered, so a deadline then ends the device
    // as up; at any earlier point it ends the device as down.
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (m_phase == Phase::Monitor)
            endMonitor();
        else
            finishDevice(false);
    });
}

FleetPoller::~FleetPoller()
{
    // Any running monitor is stopped before the members are destroyed.
    m_starter->stop();
}

void FleetPoller::start()
{
    m_running = true;
    // startCycle returns at once while a cycle is under way, so a second start only sets the flag.
    startCycle();
}

void FleetPoller::stop()
{
    m_running = false;
    // A get in flight is not cancelled. When its device finishes, pollNext sees m_running false,
    // closes the cycle uncounted and arms no timer.
    m_cycleTimer.stop();
    if (m_phase == Phase::Monitor)
        m_starter->stop();
}

std::vector<const PolledDevice*> FleetPoller::devices() const
{
    std::vector<const PolledDevice*> devices;
    devices.reserve(m_order.size());
    // m_order holds the current cycle's MACs in table order. A MAC not yet polled has no entry and
    // is skipped. A device that left the table keeps its entry in m_devices but drops out of the
    // list at the next cycle.
    for (const std::string& mac : m_order)
        if (const auto found = m_devices.find(mac); found != m_devices.end())
            devices.push_back(&found->second);
    return devices;
}

const PolledDevice* FleetPoller::device(const std::string& mac) const
{
    // The key is normalised the same way m_devices is keyed, so any letter case finds the device.
    const auto found = m_devices.find(macForCredentials(mac));
    return found == m_devices.end() ? nullptr : &found->second;
}

void FleetPoller::runBetweenDevices(std::function<void(std::function<void()>)> job)
{
    // Jobs queue in arrival order. A job starts here only when nothing holds the session;
    // otherwise pollNext or the previous job's done starts it.
    m_jobs.push_back(std::move(job));
    if (m_phase == Phase::Idle)
        runPendingJob();
}

bool FleetPoller::runPendingJob()
{
    if (m_jobs.empty())
        return false;
    auto job = std::move(m_jobs.front());
    m_jobs.erase(m_jobs.begin());
    // Lent keeps pollNext and startCycle's first poll away from the session until the job calls
    // done.
    m_phase = Phase::Lent;
    job([this] {
        // done hands control back on a later event-loop pass, so a job that calls done from inside
        // itself does not re-enter the poller. Further jobs go first; only then does an open cycle
        // go on.
        QMetaObject::invokeMethod(this, [this] {
            m_phase = Phase::Idle;
            if (runPendingJob())
                return;
            if (m_inCycle)
                pollNext();
        }, Qt::QueuedConnection);
    });
    return true;
}

void FleetPoller::startCycle()
{
    // A cycle that starts while a job holds the session waits for that job: its done reaches
    // pollNext once the phase is Idle again.
    if (!m_running || m_inCycle)
        return;
    const DeviceTable& table = m_parts.inventory.devices();
    m_cycleMacs.clear();
    m_order.clear();
    // The MAC list is copied now. Rows added during the cycle wait for the next one, and rows
    // removed are skipped by rowOf.
    for (int row = 0; row < table.count(); ++row) {
        const std::string mac = macForCredentials(table.field(row, ColMac));
        m_cycleMacs.push_back(mac);
        m_order.push_back(mac);
    }
    m_next = 0;
    m_inCycle = true;
    m_cycleClock.start();
    if (m_phase == Phase::Idle)
        pollNext();
}

void FleetPoller::pollNext()
{
    // Pending jobs go before the next device, so a write waits at most for the device in flight.
    if (m_phase != Phase::Idle || runPendingJob())
        return;
    if (!m_running || m_next >= m_cycleMacs.size()) {
        // A cycle is counted only if it passed its last device; a stop part-way ends it uncounted.
        if (m_inCycle && m_next >= m_cycleMacs.size()) {
            ++m_cycles;
            m_lastCycleSeconds = static_cast<double>(m_cycleClock.nsecsElapsed()) / 1e9;
            emit cycleFinished();
        }
        m_inCycle = false;
        // The interval counts from the cycle's start. With 60000 ms and a 45 s cycle, the next
        // cycle starts in 15 s; a 70 s cycle gives 0, so the next one starts at once.
        if (m_running)
            m_cycleTimer.start(std::max<qint64>(0, m_intervalMs - m_cycleClock.elapsed()));
        return;
    }
    const int hint = static_cast<int>(m_next);
    // The hint is the device's index in the cycle list, which was its row when the cycle began.
    m_current = m_cycleMacs[m_next++];
    DeviceTable& table = m_parts.inventory.devices();
    const int row = rowOf(m_current, hint);
    // A device that left the table is skipped through scheduleNext, with no entry created and no
    // signal emitted.
    if (row < 0) {
        scheduleNext();
        return;
    }
    // operator[] creates the entry at a device's first poll.
    PolledDevice& polled = m_devices[m_current];
    polled.snapshot.mac = table.field(row, ColMac);
    polled.snapshot.name = table.field(row, ColName);
    polled.snapshot.ip = table.field(row, ColIp);
    polled.snapshot.model = table.field(row, ColProductId);
    for (int column = 0; column < kDeviceColumnCount; ++column)
        polled.row.setField(column, table.field(row, column));
    polled.row.setInterfaceName(table.interfaceName(row));
    m_deviceClock.start();
    // The get below acts on the selected row, whose status afterGet reads back.
    m_parts.state.lowerPane.set(LowerPane::Configuration);
    m_parts.inventory.deviceList().select(row);
    const DeviceRow* selected = table.selectedDevice();
    // Rows without stored credentials, or of an unsupported product, end as down without anything
    // being sent.
    if (!selected || selected->field(ColStatus) != kStatusCorrectId || !m_session->builder().checkSupported(*selected)) {
        finishDevice(false);
        return;
    }
    m_phase = Phase::Get;
    m_getAnswered = false;
    // A 0 return means no get was sent, so the device ends as down at once.
    if (m_session->requestOperation(Operation::Get, 0) == 0)
        finishDevice(false);
}

int FleetPoller::rowOf(const std::string& mac, int hint) const
{
    // The table keeps its order while the service runs, so the row a cycle started with is
    // nearly always still the device's; the search is the fallback.
    const DeviceTable& table = m_parts.inventory.devices();
    if (hint >= 0 && hint < table.count() && macForCredentials(table.field(hint, ColMac)) == mac)
        return hint;
    for (int row = 0; row < table.count(); ++row)
        if (macForCredentials(table.field(row, ColMac)) == mac)
            return row;
    return -1;
}

void FleetPoller::onOperationEnded(int operation, int outcome)
{
    const bool answered = static_cast<OperationOutcome>(outcome) == OperationOutcome::Answered;
    if (m_phase == Phase::Get && static_cast<Operation>(operation) == Operation::Get) {
        // Stored because afterGet runs later, on a queued call.
        m_getAnswered = answered;
        // A get may go on with follow-up parts: it is over once the engine is idle.
        QMetaObject::invokeMethod(this, [this] {
            // The phase check drops this call if a deadline has already finished the device.
            if (m_phase == Phase::Get && m_session->engine().isIdle())
                afterGet();
        }, Qt::QueuedConnection);
    } else if (m_phase == Phase::Monitor) {
        // Any end other than answered during the monitor (time-out, refusal or cancel) ends the
        // monitor, and the device still counts as up because its get answered.
        if (!answered) {
            endMonitor();
        } else if (static_cast<Operation>(operation) == Operation::MonitorPortStatus) {
            // Only the port-status answer closes the monitor; other answered monitor operations
            // leave it running.
            m_monitorAnswered = true;
            PolledDevice& polled = m_devices[m_current];
            const MonitorTableModel& table = m_session->monitorTable();
            polled.monitorColumns.clear();
            for (const QString& column : table.columnNames())
                polled.monitorColumns.push_back(column.toStdString());
            polled.monitorRows.clear();
            polled.snapshot.ports.clear();
            // Every column's text is copied into monitorRows, while the snapshot keeps only the
            // status and counter columns, with ports numbered from 1.
            for (int row = 0; row < table.rowCount(); ++row) {
                std::vector<std::string> texts;
                for (int column = 0; column < table.columnNames().size(); ++column)
                    texts.push_back(table.text(row, column).toStdString());
                polled.monitorRows.push_back(texts);
                // Columns: port index, status, host mode, TCP port, baud rate, connections, Tx, Rx.
                polled.snapshot.ports.push_back(PortSnapshot{row + 1, table.text(row, 1).toStdString(),
                                                             counterText(table.text(row, 7)),
                                                             counterText(table.text(row, 6))});
            }
            endMonitor();
        }
    }
}

void FleetPoller::endMonitor()
{
    // Stopping the monitor may end its operation as cancelled: the device is done first.
    m_phase = Phase::Idle;
    m_starter->stop();
    finishDevice(true);
}

void FleetPoller::afterGet()
{
    const DeviceRow* selected = m_parts.inventory.devices().selectedDevice();
    // Up needs both an answered get and the get-success status on the row; an answered get that
    // left any other status counts as down.
    const bool up = m_getAnswered && selected && selected->field(ColStatus) == kStatusGetSuccess;
    if (!up) {
        finishDevice(false);
        return;
    }
    PolledDevice& polled = m_devices[m_current];
    // Configuration and lastSeen change only on an up get, so a down device keeps its last known
    // values.
    polled.configuration = configurationLinesOf(m_session->configurationList());
    polled.snapshot.lastSeen = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    startMonitor();
}

void FleetPoller::startMonitor()
{
    const DeviceRow* selected = m_parts.inventory.devices().selectedDevice();
    // Devices without a monitor are left alone, without the message the window would show.
    if (!selected || checkMonitorStart(selected, m_starter->firmwareText().toStdString()) !=
                         MonitorStartVerdict::Allowed) {
        // Finished as up: the get answered, and only the monitor is skipped.
        finishDevice(true);
        return;
    }
    m_phase = Phase::Monitor;
    m_monitorAnswered = false;
    m_parts.state.lowerPane.set(LowerPane::Monitor);
    // If the starter refuses, or activates into anything other than polling, the device ends at
    // once as up.
    if (m_starter->requestStart() != MonitorStartVerdict::Allowed ||
        m_starter->activate() != MonitorStarter::Activation::Polling)
        endMonitor();
}

void FleetPoller::finishDevice(bool up)
{
    // Stopped first, so a pending deadline cannot end the next device.
    m_deadline.stop();
    PolledDevice& polled = m_devices[m_current];
    const DeviceTable& table = m_parts.inventory.devices();
    // m_next - 1 is m_current's index in the cycle list, used as the row hint. The row is re-read
    // because the get may have changed its fields.
    if (const int row = rowOf(m_current, static_cast<int>(m_next) - 1); row >= 0)
        for (int column = 0; column < kDeviceColumnCount; ++column)
            polled.row.setField(column, table.field(row, column));
    // changed is true at the first finish, when pollSeconds is still empty, and whenever up flips.
    // For example, up, up, down emits on the first and third polls.
    const bool changed = !polled.snapshot.pollSeconds || polled.snapshot.up != up;
    polled.snapshot.up = up;
    polled.snapshot.pollSeconds = static_cast<double>(m_deviceClock.nsecsElapsed()) / 1e9;
    // A down device keeps no port figures from an earlier poll.
    if (!up)
        polled.snapshot.ports.clear();
    // Idle is set before the signal, so a job queued by a slot runs at once. The queued pollNext
    // then returns on Lent, and the job's done resumes the cycle.
    m_phase = Phase::Idle;
    m_parts.state.lowerPane.set(LowerPane::Configuration);
    if (changed)
        emit deviceUpChanged(polled.snapshot);
    scheduleNext();
}

void FleetPoller::scheduleNext()
{
    // Back to the event loop first, so that a long table never holds up the server or the
    // trap receiver's deliveries.
    QMetaObject::invokeMethod(this, &FleetPoller::pollNext, Qt::QueuedConnection);
}

}  // namespace quenda
