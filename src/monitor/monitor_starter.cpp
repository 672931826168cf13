/*
 * Runs the checks and preparation steps that come before the selected device's monitor is shown.
 * requestStart judges whether the monitor may start: it passes the selected device and the
 * firmware text to checkMonitorStart, and shows the verdict's warning. activate first stops
 * monitoring and empties the monitor table and its selection state. It then repeats the same check
 * and asks the session for the port list. All results come from the shared ManagementSession,
 * DeviceInventory and ConsoleState, so activate leaves those in a known empty state even when it
 * refuses.
 */
#include "monitor/monitor_starter.h"

#include "common/console_state.h"
#include "inventory/device_inventory.h"
#include "management/management_session.h"

namespace quenda {

namespace {

// The configuration view shows the firmware version in its second row.
constexpr int kFirmwareDisplayRow = 1;
constexpr int kFirmwareTextLimit = 9;

}  // namespace

MonitorStarter::MonitorStarter(DeviceInventory& inventory, Prompter& prompter, ConsoleState& state,
                               ManagementSession& session)
    : m_inventory(inventory), m_prompter(prompter), m_state(state), m_session(session)
{
}

QString MonitorStarter::firmwareText() const
{
    // The firmware text is read from the configuration list the session holds, so it is empty
    // until a get has filled at least two rows.
    const ConfigurationListModel& list = m_session.configurationList();
    if (list.displayRowCount() <= kFirmwareDisplayRow)
        return {};
    // Only the first kFirmwareTextLimit characters are kept: a row value of "2.1.07 build 5"
    // becomes "2.1.07 bu".
    return list.value(kFirmwareDisplayRow).left(kFirmwareTextLimit);
}

MonitorStartVerdict MonitorStarter::requestStart()
{
    const MonitorStartVerdict verdict = checkMonitorStart(m_inventory.selectedDevice(), firmwareText().toStdString());
    // An unknown firmware shows no warning. When the device list reports its credentials Ready, a
    // get is sent so that the version can arrive, and the caller gets FirmwareUnknown back.
    if (verdict == MonitorStartVerdict::FirmwareUnknown) {
        if (m_inventory.deviceList().checkCredentials() == DeviceList::CredentialCheck::Ready)
            m_session.requestOperation(Operation::Get, 0);
        return verdict;
    }
    const std::string_view message = monitorStartMessage(verdict);
    if (!message.empty())
        m_prompter.showMessage("", std::string(message), MessageIcon::Warning);
    return verdict;
}

MonitorStarter::Activation MonitorStarter::activate()
{
    // Stopping and clearing come before every check, so a refused or failed activation still
    // leaves an empty table with no selected row.
    stop();
    m_session.monitorTable().clear();
    m_session.setMonitorSelectedRow(-1);
    m_state.monitorPortSelected.set(false);

    const DeviceRow* device = m_inventory.selectedDevice();
    // A device whose status column holds kStatusEmptyId returns before the check, so no warning is
    // shown and nothing is sent.
    if (device && device->field(ColStatus) == kStatusEmptyId)
        return Activation::NoCredentials;
    const MonitorStartVerdict verdict = checkMonitorStart(device, firmwareText().toStdString());
    if (verdict != MonitorStartVerdict::Allowed) {
        const std::string_view message = monitorStartMessage(verdict);
        if (!message.empty())
            m_prompter.showMessage("", std::string(message), MessageIcon::Warning);
        return Activation::Refused;
    }
    // Busy is raised before the request and dropped again if no request was sent, or if the
    // engine's current operation is not the port list.
    m_state.busy.set(true);
    if (m_session.requestOperation(Operation::MonitorPortList) == 0 ||
        !m_session.engine().isCurrent(Operation::MonitorPortList)) {
        m_state.busy.set(false);
        return Activation::NotSent;
    }
    return Activation::Polling;
}

void MonitorStarter::stop()
{
    m_session.stopMonitoring();
}

}  // namespace quenda
