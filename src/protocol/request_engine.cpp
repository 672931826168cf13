#include "protocol/request_engine.h"

#include <algorithm>
#include <cstdint>

#include "common/mac_text.h"
#include "common/prompter.h"
#include "protocol/management_socket.h"
#include "protocol/message_format.h"
#include "protocol/send_plan.h"

namespace quenda {

namespace {

constexpr EngineTimer kAllTimers[] = {EngineTimer::MonitorInterval, EngineTimer::PortList, EngineTimer::PortStatus,
                                      EngineTimer::Get,             EngineTimer::Set,      EngineTimer::Reboot,
                                      EngineTimer::MonitorDeferral};
constexpr EngineTimer kOperationTimers[] = {EngineTimer::Get, EngineTimer::Set, EngineTimer::Reboot,
                                            EngineTimer::PortList, EngineTimer::PortStatus};

EngineTimer timerOf(Operation operation)
{
    switch (operation) {
    case Operation::Get:
        return EngineTimer::Get;
    case Operation::Set:
        return EngineTimer::Set;
    case Operation::Reboot:
        return EngineTimer::Reboot;
    case Operation::MonitorPortList:
        return EngineTimer::PortList;
    case Operation::MonitorPortStatus:
        break;
    }
    return EngineTimer::PortStatus;
}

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
    for (EngineTimer which : kAllTimers) {
        QTimer& t = timer(which);
        t.setSingleShot(true);
        // Time-outs and the pause between polls must never end early.
        t.setTimerType(Qt::PreciseTimer);
        connect(&t, &QTimer::timeout, this, [this, which] { onTimer(which); });
    }
}

size_t RequestEngine::slotOf(EngineTimer which)
{
    for (size_t slot = 0; slot < std::size(kAllTimers); ++slot)
        if (kAllTimers[slot] == which)
            return slot;
    return 0;
}

bool RequestEngine::isTimerActive(EngineTimer which) const
{
    return timer(which).isActive();
}

bool RequestEngine::isIdle() const
{
    if (m_currentOperation != kNoOperation)
        return false;
    for (EngineTimer which : kOperationTimers)
        if (isTimerActive(which))
            return false;
    return true;
}

int RequestEngine::answerTimeout(Operation operation) const
{
    switch (operation) {
    case Operation::Get:
        return m_timings.get;
    case Operation::Set:
        return m_timings.set;
    case Operation::Reboot:
        return m_timings.reboot;
    case Operation::MonitorPortList:
        return m_timings.portList;
    case Operation::MonitorPortStatus:
        break;
    }
    return m_timings.portStatus;
}

void RequestEngine::armTimer(EngineTimer which, int milliseconds)
{
    timer(which).start(std::max(0, milliseconds));
    m_armedTimer = which;
    m_hasArmedTimer = true;
}

void RequestEngine::start(Operation operation)
{
    m_phase = OperationPhase::AwaitingAnswer;
    m_answerHandled = false;
    armTimer(timerOf(operation), answerTimeout(operation));
}

void RequestEngine::end(Operation operation, OperationOutcome outcome)
{
    if (m_currentOperation == static_cast<int>(operation))
        m_currentOperation = kNoOperation;
    if (m_currentOperation == kNoOperation)
        m_phase = OperationPhase::Idle;
    emit operationEnded(operation, outcome);
}

void RequestEngine::stopMonitoring()
{
    const bool listRunning = isTimerActive(EngineTimer::PortList);
    const bool pollRunning = isTimerActive(EngineTimer::PortStatus);
    killTimer(EngineTimer::MonitorInterval);
    killTimer(EngineTimer::PortList);
    killTimer(EngineTimer::PortStatus);
    m_host.closeDiagnosis();
    if (listRunning)
        end(Operation::MonitorPortList, OperationOutcome::Cancelled);
    if (pollRunning)
        end(Operation::MonitorPortStatus, OperationOutcome::Cancelled);
}

int RequestEngine::requestOperation(int type, int argument)
{
    if (type < 0 || type > static_cast<int>(Operation::MonitorPortStatus)) {
        m_prompter.showMessage("", "Unknown operation.", MessageIcon::None);
        return 0;
    }
    const auto operation = static_cast<Operation>(type);
    if (operation == Operation::Get)
        stopMonitoring();
    m_currentOperation = type;
    if (operation == Operation::MonitorPortStatus) {
        startPollCycle();
        return m_currentOperation == kNoOperation ? 0 : 1;
    }

    std::optional<RequestBytes> message;
    switch (operation) {
    case Operation::Get:
        killTimer(EngineTimer::Get);
        m_host.setConfigurationStale(false);
        message = m_builder.buildGet(argument);
        break;
    case Operation::Set:
        message = m_builder.buildSet();
        m_setUnanswered = false;
        break;
    case Operation::Reboot:
        message = m_builder.buildReboot();
        m_rebootUnanswered = false;
        break;
    case Operation::MonitorPortList:
        message = m_builder.buildPortList();
        if (!message)
            m_host.setBusy(false);
        break;
    case Operation::MonitorPortStatus:
        break;
    }
    if (!message || message->empty()) {
        end(operation, OperationOutcome::NotSent);
        return message ? 1 : 0;
    }
    if (!sendToSelected(*message)) {
        // "Can't send to" was shown: nothing is in flight, so nothing would ever end it.
        end(operation, OperationOutcome::NotSent);
        return 1;
    }
    start(operation);
    return 1;
}

bool RequestEngine::sendToSelected(const RequestBytes& message)
{
    const DeviceRow* device = m_host.selectedDevice();
    if (!device)
        return false;
    const std::string& ip = device->field(ColIp);
    const SendPlan plan = sendPlanFor(*device);
    if (plan.needsAddressCheck && (ip == "0.0.0.0" || !m_host.isSameSubnet(ip))) {
        m_prompter.showMessage("Error", "Can't send to " + ip, MessageIcon::Error);
        return false;
    }
    m_host.setBusy(true);
    const QHostAddress address = plan.broadcast ? QHostAddress(QHostAddress::Broadcast)
                                                : QHostAddress(QString::fromStdString(ip));
    m_lastDestination = address;
    m_lastBroadcast = plan.broadcast;
    m_sink.sendDatagram(datagramFor(plan, message), address, kDevicePort);
    emit requestSent(static_cast<Operation>(m_currentOperation));
    return true;
}

void RequestEngine::startPollCycle()
{
    m_monitorPoll.answered = false;
    m_monitorPoll.answeredPorts = 0;
    start(Operation::MonitorPortStatus);
    const DeviceRow* device = m_host.selectedDevice();
    const int ports = device ? toNumber(device->field(ColPortCount)) : 0;
    for (int port = 1; port <= ports; ++port) {
        const auto message = m_builder.buildPortStatus(std::to_string(port));
        if (!message || !sendToSelected(*message)) {
            // The cycle's timer still runs and ends it as a failure.
            m_currentOperation = kNoOperation;
            return;
        }
    }
}

void RequestEngine::completeAfterAnswer(EngineTimer which, bool followUpSent)
{
    m_answerHandled = true;
    if (followUpSent && m_timings.completion == 0)
        return;
    m_phase = OperationPhase::Completing;
    armTimer(which, m_timings.completion);
}

void RequestEngine::finish(Operation operation, OperationOutcome outcome)
{
    killTimer(timerOf(operation));
    m_hasArmedTimer = false;
    m_host.setBusy(false);
    end(operation, outcome);
}

void RequestEngine::refuse()
{
    killTimer(EngineTimer::Get);
    if (m_currentOperation == kNoOperation) {
        m_host.setBusy(false);
        return;
    }
    finish(static_cast<Operation>(m_currentOperation), OperationOutcome::Refused);
}

void RequestEngine::onTimer(EngineTimer which)
{
    killTimer(which);
    switch (which) {
    case EngineTimer::Get:
        onGetExpired();
        break;
    case EngineTimer::Set:
        onSetExpired();
        break;
    case EngineTimer::Reboot:
        onRebootExpired();
        break;
    case EngineTimer::PortList:
        onPortListExpired();
        break;
    case EngineTimer::PortStatus:
        onPortStatusExpired();
        break;
    case EngineTimer::MonitorInterval:
        onMonitorIntervalExpired();
        break;
    case EngineTimer::MonitorDeferral:
        onDeferralExpired();
        break;
    }
}

// Ended by its answer (which left the row at "STATUS_GET_SUCCESS") or by the time-out. The
// status of an earlier get does not count: a device that stopped answering is a failure.
void RequestEngine::onGetExpired()
{
    m_currentOperation = kNoOperation;
    const DeviceRow* device = m_host.selectedDevice();
    const bool answered = m_answerHandled && device && device->field(ColStatus) == kStatusGetSuccess;
    if (answered) {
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
    end(Operation::Get, answered ? OperationOutcome::Answered : OperationOutcome::TimedOut);
}

void RequestEngine::onSetExpired()
{
    m_currentOperation = kNoOperation;
    m_setUnanswered = true;
    m_host.setBusy(false);
    m_prompter.showMessage(
        "",
        "No response to set command from device...\nYou must reboot the device to apply changes if any.\n"
        "Please press \"Reboot\" button or select \"Device > Reboot\" on the menu to reboot the device.",
        MessageIcon::None);
    end(Operation::Set, OperationOutcome::TimedOut);
}

void RequestEngine::onRebootExpired()
{
    m_currentOperation = kNoOperation;
    m_rebootUnanswered = true;
    m_host.setBusy(false);
    m_prompter.showMessage("", "No response to reboot command from device...\nPlease try again if the device is not rebooted.",
                           MessageIcon::None);
    end(Operation::Reboot, OperationOutcome::TimedOut);
}

void RequestEngine::onPortListExpired()
{
    m_currentOperation = kNoOperation;
    m_hasArmedTimer = false;
    if (m_monitorPoll.answered) {
        m_host.setMonitorStale(false);
        m_host.closeFailureNotice();
        end(Operation::MonitorPortList, OperationOutcome::Answered);
        requestOperation(static_cast<int>(Operation::MonitorPortStatus), 0);
        return;
    }
    m_host.setMonitorStale(true);
    m_host.showFailureNotice();
    m_host.setBusy(false);
    end(Operation::MonitorPortList, OperationOutcome::TimedOut);
}

void RequestEngine::onPortStatusExpired()
{
    m_currentOperation = kNoOperation;
    m_hasArmedTimer = false;
    const bool answered = m_monitorPoll.answered && m_monitorPoll.answeredPorts >= m_monitorPoll.portCount;
    if (answered) {
        m_host.setMonitorStale(false);
        m_host.closeFailureNotice();
        const qint64 interval =
            static_cast<qint64>(m_host.monitorIntervalSeconds()) * m_timings.millisPerIntervalSecond;
        armTimer(EngineTimer::MonitorInterval, static_cast<int>(std::min<qint64>(interval, INT32_MAX)));
    } else {
        m_host.setMonitorStale(true);
        m_host.showFailureNotice();
    }
    m_host.setBusy(false);
    end(Operation::MonitorPortStatus, answered ? OperationOutcome::Answered : OperationOutcome::TimedOut);
}

void RequestEngine::onMonitorIntervalExpired()
{
    m_currentOperation = kNoOperation;
    onDeferralExpired();
}

void RequestEngine::onDeferralExpired()
{
    if (m_host.isProbeRunning()) {
        armTimer(EngineTimer::MonitorDeferral, m_timings.deferral);
        return;
    }
    m_host.setBusy(true);
    requestOperation(static_cast<int>(Operation::MonitorPortStatus), 0);
}

}  // namespace quenda
