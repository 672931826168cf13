#include "cli/managed_device.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <cctype>
#include <ostream>

#include "app/console.h"
#include "cli/cli_command.h"
#include "cli/inventory_commands.h"
#include "cli/stderr_prompter.h"
#include "common/mac_text.h"

namespace quenda {

namespace {

// Longest any operation with its follow-ups may take before the command gives up waiting
// (a set waits 30 s for its answer, then the reboot another 30 s).
constexpr int kLongestWaitMs = 120000;

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

int findDevice(const DeviceTable& table, const std::string& device)
{
    const int byMac = table.findByMac(lowerCase(device));
    if (byMac >= 0)
        return byMac;
    for (int column : {ColIp, ColName})
        for (int row = 0; row < table.count(); ++row)
            if (table.field(row, column) == device)
                return row;
    return -1;
}

EngineTimings ManagedDevice::timingsFromEnvironment()
{
    EngineTimings timings;
    bool ok = false;
    const int percent = qEnvironmentVariableIntValue("QUENDA_TIMER_SCALE_PERCENT", &ok);
    if (!ok || percent <= 0 || percent >= 100)
        return timings;
    for (int* period : {&timings.get, &timings.set, &timings.reboot, &timings.portList, &timings.portStatus,
                        &timings.deferral, &timings.completion, &timings.millisPerIntervalSecond})
        *period = std::max(1, *period * percent / 100);
    return timings;
}

ManagedDevice::ManagedDevice(CliContext& context, EngineTimings timings)
    : m_context(context), m_session(context.console, timings)
{
    openDeviceTable(context);
    QObject::connect(&m_session, &ManagementSession::failureNoticeRequested, &m_session,
                     [this](const QString& name, const QString& ip) {
                         m_context.prompter.showMessage(
                             "Quenda Manager",
                             QString("Failed in connecting to [%1 : %2]\nPlease, probe and add it again.")
                                 .arg(name, ip)
                                 .toStdString(),
                             MessageIcon::Warning);
                     });
}

bool ManagedDevice::select(const std::string& device)
{
    DeviceTable& table = m_context.console.devices();
    const int row = findDevice(table, device);
    if (row < 0) {
        m_context.prompter.showMessage("Error", "No device " + device + " in the device table", MessageIcon::Error);
        return false;
    }
    DeviceList& list = m_context.console.deviceList();
    list.select(row);
    if (table.field(row, ColStatus) == kStatusCorrectId)
        return true;
    m_context.err << "quenda: no credentials for " << device << ": give --user and --password\n";
    return false;
}

bool ManagedDevice::run(Operation operation, int argument)
{
    if (m_session.requestOperation(operation, argument) == 0)
        return false;
    waitUntilIdle();
    return true;
}

void ManagedDevice::waitUntilIdle()
{
    const QDeadlineTimer deadline(kLongestWaitMs);
    while (m_session.isWorking() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
}

bool ManagedDevice::readConfiguration()
{
    run(Operation::Get, 0);
    return lastGetSucceeded();
}

bool ManagedDevice::lastGetSucceeded() const
{
    const DeviceRow* device = m_context.console.selectedDevice();
    return device && device->field(ColStatus) == kStatusGetSuccess && !m_context.console.isBusy();
}

void ManagedDevice::printConfiguration()
{
    ConfigurationListModel& list = m_session.configurationList();
    const ParameterModel& parameters = m_session.parameters();
    for (int row = 0; row < list.displayRowCount(); ++row) {
        const QModelIndex classIndex = list.index(row, ConfigurationListModel::ColClass);
        const int modelRow = list.modelRowForDisplayRow(row);
        const std::string identifier = list.isDetailRow(row) ? std::string() : parameters.record(modelRow).identifier;
        m_context.out << identifier << '\t' << list.data(classIndex).toString().toStdString() << '\t'
                      << list.data(list.index(row, ConfigurationListModel::ColParameter)).toString().toStdString()
                      << '\t' << list.value(row).toStdString() << '\n';
    }
}

}  // namespace quenda
