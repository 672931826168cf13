#include "cli/managed_device.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <ostream>

#include "cli/cli_command.h"
#include "cli/inventory_commands.h"
#include "cli/stderr_prompter.h"
#include "common/console_state.h"
#include "common/mac_text.h"
#include "inventory/device_inventory.h"
#include "management/management_session_factory.h"
#include "protocol/failure_notice_text.h"

namespace quenda {

namespace {

// The engine ends every operation by its own timers; the command gives up waiting only when
// this much more has passed (a fault, never the normal way to end).
constexpr int kWaitMarginMs = 2000;

}  // namespace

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

namespace {

ManagementParts managementPartsOf(CliContext& context)
{
    return {context.inventory, context.prompter, context.directory, context.settings, context.state};
}

}  // namespace

int findDeviceRow(CliContext& context, const std::string& device)
{
    const int row = findDeviceInTable(context.devices, device);
    if (row < 0)
        context.prompter.showMessage("Error", "No device " + device + " in the device table", MessageIcon::Error);
    return row;
}

EngineTimings ManagedDevice::timingsFromEnvironment()
{
    EngineTimings timings;
    timings.completion = 0;
    bool ok = false;
    const int percent = qEnvironmentVariableIntValue("QUENDA_TIMER_SCALE_PERCENT", &ok);
    if (!ok || percent <= 0 || percent >= 100)
        return timings;
    for (int* period : {&timings.get, &timings.set, &timings.reboot, &timings.portList, &timings.portStatus,
                        &timings.deferral, &timings.completion, &timings.millisPerIntervalSecond})
        if (*period > 0)
            *period = std::max(1, *period * percent / 100);
    return timings;
}

ManagedDevice::ManagedDevice(CliContext& context, EngineTimings timings)
    : m_context(context), m_session(makeManagementSession(managementPartsOf(context), timings))
{
    openDeviceTable(context);
    QObject::connect(m_session.get(), &ManagementSession::failureNoticeRequested, m_session.get(),
                     [this](const QString& name, const QString& ip) {
                         m_context.prompter.showMessage(
                             std::string(kFailureNoticeCaption),
                             failureNoticeFirstLine(name.toStdString(), ip.toStdString()) + "\n" +
                                 std::string(kFailureNoticeAdvice),
                             MessageIcon::Warning);
                     });
}

bool ManagedDevice::select(const std::string& device)
{
    DeviceTable& table = m_context.devices;
    const int row = findDeviceRow(m_context, device);
    if (row < 0)
        return false;
    DeviceList& list = m_context.deviceList;
    list.select(row);
    if (table.field(row, ColStatus) == kStatusCorrectId)
        return true;
    m_context.err << "quenda: no credentials for " << device << ": give --user and --password-file (or QUENDA_PASSWORD)\n";
    return false;
}

bool ManagedDevice::run(Operation operation, int argument)
{
    m_outcomes.clear();
    RequestEngine& engine = m_session->engine();
    const QMetaObject::Connection recorder = QObject::connect(
        &engine, &RequestEngine::operationEnded, &engine,
        [this](Operation ended, OperationOutcome outcome) { m_outcomes[ended] = outcome; });
    const bool sent = m_session->requestOperation(operation, argument) != 0 && waitUntilIdle();
    QObject::disconnect(recorder);
    const auto outcome = outcomeOf(operation);
    return sent && outcome != OperationOutcome::NotSent;
}

bool ManagedDevice::waitUntilIdle()
{
    RequestEngine& engine = m_session->engine();
    const EngineTimings& timings = m_session->operations().timings();
    if (engine.isIdle())
        return true;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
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
    armDeadline(static_cast<Operation>(std::max(0, engine.currentOperation())));
    loop.exec();
    if (gaveUp)
        m_context.err << "quenda: the device's operation did not end in time\n";
    return !gaveUp;
}

std::optional<OperationOutcome> ManagedDevice::outcomeOf(Operation operation) const
{
    const auto found = m_outcomes.find(operation);
    return found == m_outcomes.end() ? std::nullopt : std::optional(found->second);
}

bool ManagedDevice::readConfiguration()
{
    const DeviceRow* device = m_context.devices.selectedDevice();
    // An unsupported device is not sent a get it could not be shown.
    if (!device || !m_session->builder().checkSupported(*device))
        return false;
    const int before = m_session->valuesRead();
    run(Operation::Get, 0);
    return lastGetSucceeded() && m_session->valuesRead() > before;
}

bool ManagedDevice::lastGetSucceeded() const
{
    const DeviceRow* device = m_context.devices.selectedDevice();
    return outcomeOf(Operation::Get) == OperationOutcome::Answered && device &&
           device->field(ColStatus) == kStatusGetSuccess && !m_context.state.busy.value();
}

std::vector<ConfigurationLine> ManagedDevice::configurationLines()
{
    return configurationLinesOf(m_session->configurationList());
}

void ManagedDevice::printConfiguration()
{
    printLines(configurationLines());
}

std::vector<ConfigurationLine> ManagedDevice::markedConfigurationLines()
{
    const ConfigurationListModel& list = m_session->configurationList();
    std::vector<ConfigurationLine> marked;
    const std::vector<ConfigurationLine> lines = configurationLines();
    for (int row = 0; row < list.displayRowCount(); ++row)
        if (list.isModified(row))
            marked.push_back(lines[static_cast<size_t>(row)]);
    return marked;
}

void ManagedDevice::printLines(const std::vector<ConfigurationLine>& lines)
{
    for (const ConfigurationLine& line : lines)
        m_context.out << line.identifier << '\t' << line.className << '\t' << line.parameter << '\t' << line.value
                      << '\n';
}

}  // namespace quenda
