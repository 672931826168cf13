#include "monitor/monitor_starter.h"

#include "app/console.h"
#include "management/management_session.h"

namespace quenda {

namespace {

// The configuration view shows the firmware version in its second row.
constexpr int kFirmwareDisplayRow = 1;
constexpr int kFirmwareTextLimit = 9;

}  // namespace

MonitorStarter::MonitorStarter(Console& console, ManagementSession& session) : m_console(console), m_session(session)
{
}

QString MonitorStarter::firmwareText() const
{
    const ConfigurationListModel& list = m_session.configurationList();
    if (list.displayRowCount() <= kFirmwareDisplayRow)
        return {};
    return list.value(kFirmwareDisplayRow).left(kFirmwareTextLimit);
}

MonitorStartVerdict MonitorStarter::requestStart()
{
    const MonitorStartVerdict verdict = checkMonitorStart(m_console.selectedDevice(), firmwareText().toStdString());
    if (verdict == MonitorStartVerdict::FirmwareUnknown) {
        if (m_console.deviceList().checkCredentials() == DeviceList::CredentialCheck::Ready)
            m_session.requestOperation(Operation::Get, 0);
        return verdict;
    }
    const std::string_view message = monitorStartMessage(verdict);
    if (!message.empty())
        m_console.prompter().showMessage("", std::string(message), MessageIcon::Warning);
    return verdict;
}

MonitorStarter::Activation MonitorStarter::activate()
{
    stop();
    m_session.monitorTable().clear();
    m_session.setMonitorSelectedRow(-1);
    m_console.setMonitorPortSelected(false);

    const DeviceRow* device = m_console.selectedDevice();
    if (device && device->field(ColStatus) == kStatusEmptyId)
        return Activation::NoCredentials;
    const MonitorStartVerdict verdict = checkMonitorStart(device, firmwareText().toStdString());
    if (verdict != MonitorStartVerdict::Allowed) {
        const std::string_view message = monitorStartMessage(verdict);
        if (!message.empty())
            m_console.prompter().showMessage("", std::string(message), MessageIcon::Warning);
        return Activation::Refused;
    }
    m_console.setBusy(true);
    if (m_session.requestOperation(Operation::MonitorPortList) == 0 ||
        !m_session.engine().isCurrent(Operation::MonitorPortList)) {
        m_console.setBusy(false);
        return Activation::NotSent;
    }
    return Activation::Polling;
}

void MonitorStarter::stop()
{
    m_session.stopMonitoring();
}

}  // namespace quenda
