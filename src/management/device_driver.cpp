/*
 * Runs the asynchronous request engine one operation at a time, as blocking calls. run() asks the
 * session for an operation, records the outcome of every operation that ends meanwhile, and
 * waitUntilIdle spins a local event loop until the engine is idle or a deadline derived from the
 * engine's own timings passes. select() finds and selects a table row and requires the
 * correct-credentials status, readConfiguration() runs a full get of a supported device, and the
 * line accessors read the session's configuration list. Subclasses hear of missing credentials and
 * abandoned waits through virtual hooks.
 */
#include "management/device_driver.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

#include "common/console_state.h"
#include "common/mac_text.h"
#include "inventory/device_inventory.h"

namespace quenda {

namespace {

// The engine ends every operation by its own timers; the driver gives up waiting only when
// this much more has passed (a fault, never the normal way to end).
constexpr int kWaitMarginMs = 2000;

}  // namespace

// A MAC match is tried first, and only when DEVICE is a well-formed MAC, with both sides
// normalised by macForCredentials. Then every row's IP is tried, then every row's name. So a text
// that is one row's IP and another row's name finds the IP row.
int findDeviceInTable(const DeviceTable& table, const std::string& device)
{
    const std::string mac = macForCredentials(device);
    for (int row = 0; row < table.count(); ++row)
        if (isWellFormedMac(device) && macForCredentials(table.field(row, ColMac)) == mac)
            return row;
    for (int column : {ColIp, ColName})
        for (int row = 0; row < table.count(); ++row)
            if (table.field(row, column) == device)
                return row;
    return -1;
}

DeviceDriver::DeviceDriver(ManagementParts parts, EngineTimings timings)
    : m_parts(parts), m_session(makeManagementSession(parts, timings))
{
}

bool DeviceDriver::isInTable(const std::string& device) const
{
    return findDeviceInTable(m_parts.inventory.devices(), device) >= 0;
}

const DeviceRow* DeviceDriver::selectedDevice() const
{
    return m_parts.inventory.devices().selectedDevice();
}

bool DeviceDriver::select(const std::string& device)
{
    DeviceTable& table = m_parts.inventory.devices();
    const int row = findDeviceInTable(table, device);
    if (row < 0) {
        m_parts.prompter.showMessage("Error", "No device " + device + " in the device table", MessageIcon::Error);
        return false;
    }
    m_parts.inventory.deviceList().select(row);
    // The row stays selected even when its credentials are missing. The hook is told and select()
    // returns false.
    if (table.field(row, ColStatus) == kStatusCorrectId)
        return true;
    noCredentials(device);
    return false;
}

bool DeviceDriver::run(Operation operation, int argument)
{
    // Cleared on each run, so outcomeOf reports only the operations that ended during this run.
    m_outcomes.clear();
    RequestEngine& engine = m_session->engine();
    // Each operation type keeps the last outcome reported for it. The connection is dropped before
    // run() returns.
    const QMetaObject::Connection recorder = QObject::connect(
        &engine, &RequestEngine::operationEnded, &engine,
        [this](Operation ended, OperationOutcome outcome) { m_outcomes[ended] = outcome; });
    // When requestOperation returns 0, nothing was sent and there is no wait.
    const bool sent = m_session->requestOperation(operation, argument) != 0 && waitUntilIdle();
    QObject::disconnect(recorder);
    const auto outcome = outcomeOf(operation);
    return sent && outcome != OperationOutcome::NotSent;
}

bool DeviceDriver::waitUntilIdle()
{
    RequestEngine& engine = m_session->engine();
    const EngineTimings& timings = m_session->operations().timings();
    // An engine that is already idle, such as after an operation that ended at once, needs no
    // loop.
    if (engine.isIdle())
        return true;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    // Each deadline is that operation's answer time-out plus the completion period plus the
    // margin. It is rearmed on every request sent, so each part or chained operation gets its own.
    const auto armDeadline = [&](Operation operation) {
        deadline.start(timings.answerTimeout(operation) + timings.completion + kWaitMarginMs);
    };
    // An operation that ends may start the next one before control returns to the loop (the
    // reboot after a set, a follow-up get), so idleness is judged once the handler is done.
    QObject::connect(&engine, &RequestEngine::operationEnded, &loop, [&] {
        QMetaObject::invokeMethod(&loop, [&] { if (engine.isIdle()) loop.quit(); }, Qt::QueuedConnection);
    });
    QObject::connect(&engine, &RequestEngine::requestSent, &loop, armDeadline);
    bool gaveUp = false;
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        gaveUp = true;
        loop.quit();
    });
    // A negative current operation is clamped to 0 before the cast.
    armDeadline(static_cast<Operation>(std::max(0, engine.currentOperation())));
    loop.exec();
    if (gaveUp)
        gaveUpWaiting();
    return !gaveUp;
}

std::optional<OperationOutcome> DeviceDriver::outcomeOf(Operation operation) const
{
    const auto found = m_outcomes.find(operation);
    return found == m_outcomes.end() ? std::nullopt : std::optional(found->second);
}

bool DeviceDriver::readConfiguration()
{
    const DeviceRow* device = selectedDevice();
    // An unsupported device is not sent a get it could not be shown.
    if (!device || !m_session->builder().checkSupported(*device))
        return false;
    // The value counter is compared across the run, so a get that was answered without decoding
    // any value counts as a failure.
    const int before = m_session->valuesRead();
    run(Operation::Get, 0);
    return lastGetSucceeded() && m_session->valuesRead() > before;
}

bool DeviceDriver::lastGetSucceeded() const
{
    const DeviceRow* device = selectedDevice();
    // Success needs an Answered get, the success status on the selected row and the busy flag
    // cleared.
    return outcomeOf(Operation::Get) == OperationOutcome::Answered && device &&
           device->field(ColStatus) == kStatusGetSuccess && !m_parts.state.busy.value();
}

std::vector<ConfigurationLine> DeviceDriver::configurationLines()
{
    return configurationLinesOf(m_session->configurationList());
}

std::vector<ConfigurationLine> DeviceDriver::markedConfigurationLines()
{
    const ConfigurationListModel& list = m_session->configurationList();
    std::vector<ConfigurationLine> marked;
    const std::vector<ConfigurationLine> lines = configurationLines();
    // Display row N is taken to match line N, since configurationLinesOf lists the shown rows in
    // list order.
    for (int row = 0; row < list.displayRowCount(); ++row)
        if (list.isModified(row))
            marked.push_back(lines[static_cast<size_t>(row)]);
    return marked;
}

}  // namespace quenda
