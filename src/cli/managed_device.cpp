/*
 * Binds the management driver to the command-line context. Each ManagedDevice reads the device
 * table before its DeviceDriver base is built. It routes the session's failure notices to the
 * prompter and the driver's credential and timeout notes to stderr, and prints configuration lines
 * to stdout. findDeviceRow resolves a device argument against the same table.
 */
#include "cli/managed_device.h"

#include <algorithm>
#include <ostream>

#include "cli/cli_command.h"
#include "cli/inventory_commands.h"
#include "cli/stderr_prompter.h"
#include "inventory/device_inventory.h"
#include "management/management_session_factory.h"
#include "protocol/failure_notice_text.h"

namespace quenda {

namespace {

ManagementParts managementPartsOf(CliContext& context)
{
    return {context.inventory, context.prompter, context.directory, context.settings, context.state};
}

// The device table is read before the session is made over it.
ManagementParts openedPartsOf(CliContext& context)
{
    // Runs inside the base-class initializer, the only place that comes before the driver is
    // built.
    openDeviceTable(context);
    return managementPartsOf(context);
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
    // Completion is zeroed first and, being zero, is skipped by the scaling below.
    timings.completion = 0;
    bool ok = false;
    const int percent = qEnvironmentVariableIntValue("QUENDA_TIMER_SCALE_PERCENT", &ok);
    // Only 1 to 99 percent scales; a missing, invalid, zero or 100-and-above value leaves the
    // periods as they are.
    if (!ok || percent <= 0 || percent >= 100)
        return timings;
    for (int* period : {&timings.get, &timings.set, &timings.reboot, &timings.portList, &timings.portStatus,
                        &timings.deferral, &timings.completion, &timings.millisPerIntervalSecond})
        if (*period > 0)
            *period = std::max(1, *period * percent / 100);
    return timings;
}

ManagedDevice::ManagedDevice(CliContext& context, EngineTimings timings)
    : DeviceDriver(openedPartsOf(context), timings), m_context(context)
{
    // The session is the connection's context object, so the handler goes away with the session.
    QObject::connect(&session(), &ManagementSession::failureNoticeRequested, &session(),
                     [this](const QString& name, const QString& ip) {
                         m_context.prompter.showMessage(
                             std::string(kFailureNoticeCaption),
                             failureNoticeFirstLine(name.toStdString(), ip.toStdString()) + "\n" +
                                 std::string(kFailureNoticeAdvice),
                             MessageIcon::Warning);
                     });
}

void ManagedDevice::noCredentials(const std::string& device)
{
    m_context.err << "quenda: no credentials for " << device
                  << ": give --user and --password-file (or QUENDA_PASSWORD)\n";
}

void ManagedDevice::gaveUpWaiting()
{
    m_context.err << "quenda: the device's operation did not end in time\n";
}

void ManagedDevice::printConfiguration()
{
    printLines(configurationLines());
}

void ManagedDevice::printLines(const std::vector<ConfigurationLine>& lines)
{
    for (const ConfigurationLine& line : lines)
        m_context.out << line.identifier << '\t' << line.className << '\t' << line.parameter << '\t' << line.value
                      << '\n';
}

}  // namespace quenda
