#include "protocol/request_engine.h"

#include "common/mac_text.h"
#include "common/prompter.h"
#include "protocol/management_socket.h"

namespace quenda {

namespace {

constexpr int kAllTimers[] = {TimerMonitorInterval, TimerPortList, TimerPortStatus, TimerGet,
                              TimerSet, TimerReboot, TimerMonitorDeferral};

int toNumber(const std::string& text)
{
    try {
        return std::stoi(text);
    } catch (...) {
        return 0;
    }
}

}  // namespace

RequestEngine::RequestEngine(RequestEngineHost& host, OperationBuilder& builder, DatagramSink& sink,
                             Prompter& prompter, EngineTimings timings, QObject* parent)
    : QObject(parent), m_host(host), m_builder(builder), m_sink(sink), m_prompter(prompter), m_timings(timings)
{
    for (int number : kAllTimers) {
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, number] { onTimer(number); });
        m_timers[number] = timer;
    }
}

bool RequestEngine::isTimerActive(int timer) const
{
    const auto found = m_timers.find(timer);
    return found != m_timers.end() && found->second->isActive();
}

void RequestEngine::armTimer(int timer, int milliseconds)
{
    m_timers.at(timer)->start(milliseconds);
    m_armedTimer = timer;
}

void RequestEngine::killTimer(int timer)
{
    m_timers.at(timer)->stop();
}

void RequestEngine::stopMonitoring()
{
    killTimer(TimerMonitorInterval);
    killTimer(TimerPortList);
    killTimer(TimerPortStatus);
    m_host.closeDiagnosis();
}

int RequestEngine::requestOperation(int type, int argument)
{
    if (type < 0 || type > static_cast<int>(Operation::MonitorPortStatus)) {
        m_prompter.showMessage("", "Unknown operation.", MessageIcon::None);
        return 0;
    }
    m_currentOperation = type;
    const auto operation = static_cast<Operation>(type);
    if (operation == Operation::MonitorPortStatus) {
        startPollCycle();
        return m_currentOperation == kNoOperation ? 0 : 1;
    }

    std::optional<RequestBytes> message;
    int timer = 0;
    int period = 0;
    switch (operation) {
    case Operation::Get:
        killTimer(TimerGet);
        stopMonitoring();
        m_host.setConfigurationStale(false);
        message = m_builder.buildGet(argument);
        timer = TimerGet;
        period = m_timings.get;
        break;
    case Operation::Set:
        message = m_builder.buildSet();
        m_setUnanswered = false;
        timer = TimerSet;
        period = m_timings.set;
        break;
    case Operation::Reboot:
        message = m_builder.buildReboot();
        m_rebootUnanswered = false;
        timer = TimerReboot;
        period = m_timings.reboot;
        break;
    case Operation::MonitorPortList:
        message = m_builder.buildPortList();
        if (!message)
            m_host.setBusy(false);
        timer = TimerPortList;
        period = m_timings.portList;
        break;
    case Operation::MonitorPortStatus:
        break;
    }
    if (!message) {
        m_currentOperation = kNoOperation;
        return 0;
    }
    if (!message->empty() && sendToSelected(*message))
        armTimer(timer, period);
    return 1;
}

// Devices of protocol version 2 found by broadcast are reached by broadcast, other version-2
// devices by unicast with the message as it is; older devices only by unicast inside the
// local subnet, with one 0x00 byte after the message.
bool RequestEngine::sendToSelected(const RequestBytes& message)
{
    const DeviceRow* device = m_host.selectedDevice();
    if (!device)
        return false;
    const std::string& ip = device->field(ColIp);
    if (toNumber(device->field(ColProtocol)) == 2) {
        m_host.setBusy(true);
        const bool broadcast = device->field(ColSearchType) == kSearchProbe;
        m_sink.sendDatagram(message, broadcast ? QHostAddress(QHostAddress::Broadcast)
                                               : QHostAddress(QString::fromStdString(ip)),
                            kDevicePort);
        emit requestSent(m_currentOperation);
        return true;
    }
    if (ip == "0.0.0.0" || !m_host.isSameSubnet(ip)) {
        m_prompter.showMessage("Error", "Can't send to " + ip, MessageIcon::Error);
        return false;
    }
    m_host.setBusy(true);
    RequestBytes padded = message;
    padded.push_back(0x00);
    m_sink.sendDatagram(padded, QHostAddress(QString::fromStdString(ip)), kDevicePort);
    emit requestSent(m_currentOperation);
    return true;
}

void RequestEngine::startPollCycle()
{
    m_monitorPoll.answered = false;
    m_monitorPoll.answeredPorts = 0;
    armTimer(TimerPortStatus, m_timings.portStatus);
    const DeviceRow* device = m_host.selectedDevice();
    const int ports = device ? toNumber(device->field(ColPortCount)) : 0;
    for (int port = 1; port <= ports; ++port) {
        const auto message = m_builder.buildPortStatus(std::to_string(port));
        if (!message || !sendToSelected(*message)) {
            m_currentOperation = kNoOperation;
            return;
        }
    }
}

void RequestEngine::onTimer(int timer)
{
    killTimer(timer);
    switch (timer) {
    case TimerGet:
        onGetExpired();
        break;
    case TimerSet:
        m_currentOperation = kNoOperation;
        m_setUnanswered = true;
        m_host.setBusy(false);
        m_prompter.showMessage(
            "",
            "No response to set command from device...\nYou must reboot the device to apply changes if any.\n"
            "Please press \"Reboot\" button or select \"Device > Reboot\" on the menu to reboot the device.",
            MessageIcon::None);
        break;
    case TimerReboot:
        m_currentOperation = kNoOperation;
        m_rebootUnanswered = true;
        m_host.setBusy(false);
        m_prompter.showMessage("", "No response to reboot command from device...\nPlease try again if the device is not rebooted.",
                               MessageIcon::None);
        break;
    case TimerPortList:
        onPortListExpired();
        break;
    case TimerPortStatus:
        onPortStatusExpired();
        break;
    case TimerMonitorInterval:
        onMonitorIntervalExpired();
        break;
    case TimerMonitorDeferral:
        if (m_host.isProbeRunning()) {
            armTimer(TimerMonitorDeferral, m_timings.deferral);
        } else {
            m_host.setBusy(true);
            requestOperation(static_cast<int>(Operation::MonitorPortStatus), 0);
        }
        break;
    default:
        break;
    }
}

void RequestEngine::onGetExpired()
{
    m_currentOperation = kNoOperation;
    const DeviceRow* device = m_host.selectedDevice();
    if (device && device->field(ColStatus) == kStatusGetSuccess) {
        m_host.setConfigurationStale(false);
        m_host.closeFailureNotice();
    } else {
        m_host.setConfigurationStale(true);
        if (device) {
            const bool stored = m_host.hasStoredCredentials(macForCredentials(device->field(ColMac)));
            m_host.setSelectedStatus(stored ? kStatusGetFail : kStatusEmptyId);
        }
        m_host.showFailureNotice();
    }
    m_host.setBusy(false);
}

void RequestEngine::onPortListExpired()
{
    m_currentOperation = kNoOperation;
    m_armedTimer = 0;
    if (m_monitorPoll.answered) {
        m_host.setMonitorStale(false);
        m_host.closeFailureNotice();
        requestOperation(static_cast<int>(Operation::MonitorPortStatus), 0);
        return;
    }
    m_host.setMonitorStale(true);
    m_host.showFailureNotice();
    m_host.setBusy(false);
}

void RequestEngine::onPortStatusExpired()
{
    m_currentOperation = kNoOperation;
    m_armedTimer = 0;
    if (m_monitorPoll.answered && m_monitorPoll.answeredPorts >= m_monitorPoll.portCount) {
        m_host.setMonitorStale(false);
        m_host.closeFailureNotice();
        armTimer(TimerMonitorInterval, m_host.monitorIntervalSeconds() * m_timings.millisPerIntervalSecond);
    } else {
        m_host.setMonitorStale(true);
        m_host.showFailureNotice();
    }
    m_host.setBusy(false);
}

void RequestEngine::onMonitorIntervalExpired()
{
    m_currentOperation = kNoOperation;
    if (m_host.isProbeRunning()) {
        armTimer(TimerMonitorDeferral, m_timings.deferral);
        return;
    }
    m_host.setBusy(true);
    requestOperation(static_cast<int>(Operation::MonitorPortStatus), 0);
}

}  // namespace quenda
