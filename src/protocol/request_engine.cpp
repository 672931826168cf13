#include "protocol/request_engine.h"

#include "common/mac_text.h"
#include "common/prompter.h"
#include "protocol/management_socket.h"
#include "protocol/message_format.h"
#include "protocol/network_interfaces.h"
#include "protocol/send_plan.h"

namespace quenda {

int EngineTimings::answerTimeout(Operation operation) const
{
    switch (operation) {
    case Operation::Get:
        return get;
    case Operation::Set:
        return set;
    case Operation::Reboot:
        return reboot;
    case Operation::MonitorPortList:
        return portList;
    case Operation::MonitorPortStatus:
        break;
    }
    return portStatus;
}

RequestEngine::RequestEngine(RequestEngineHost& host, DatagramSink& sink, Prompter& prompter, QObject* parent)
    : QObject(parent), m_host(host), m_sink(sink), m_prompter(prompter)
{
}

RequestEngine::~RequestEngine()
{
    if (m_current) {
        m_current->disconnect(this);
        m_current->abandon();
    }
}

int RequestEngine::currentOperation() const
{
    return m_current && m_current->takesAnswers() ? static_cast<int>(m_current->kind()) : kNoOperation;
}

bool RequestEngine::isTimerActive(Operation operation) const
{
    return m_current && m_current->kind() == operation && m_current->isTimerActive();
}

int RequestEngine::run(std::unique_ptr<EngineOperation> operation)
{
    if (m_current) {
        // Replaced: it stops without an end, and its late answers go nowhere.
        std::unique_ptr<EngineOperation> replaced = std::move(m_current);
        replaced->disconnect(this);
        replaced->abandon();
        replaced.release()->deleteLater();
    }
    EngineOperation* started = operation.get();
    m_current = std::move(operation);
    connect(started, &EngineOperation::finished, this,
            [this, started](OperationOutcome outcome) { onFinished(started, outcome); });
    return started->begin(*this);
}

void RequestEngine::onFinished(EngineOperation* operation, OperationOutcome outcome)
{
    if (m_current.get() != operation)
        return;
    // Released before the end is announced: whoever hears it may start the next operation.
    m_current.release()->deleteLater();
    emit operationEnded(operation->kind(), outcome);
}

void RequestEngine::refuse()
{
    m_host.setBusy(false);
    if (m_current)
        m_current->refuse();
    emit refused();
}

void RequestEngine::cancel(Operation operation)
{
    if (m_current && m_current->kind() == operation)
        m_current->cancel();
}

bool RequestEngine::send(const RequestBytes& message)
{
    const DeviceRow* device = m_host.selectedDevice();
    if (!device || !m_current)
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
    // A device found by a broadcast probe is asked through the interface it answered on; when
    // that interface is gone, the routing table chooses as for a device found before.
    m_lastInterfaceIndex = plan.broadcast ? interfaceIndexOf(device->interfaceName()) : 0;
    if (m_lastInterfaceIndex > 0)
        m_sink.sendDatagramVia(datagramFor(plan, message), address, kDevicePort, m_lastInterfaceIndex);
    else
        m_sink.sendDatagram(datagramFor(plan, message), address, kDevicePort);
    emit requestSent(m_current->kind());
    return true;
}

void RequestEngine::handleDatagram(std::span<const uint8_t> datagram, const QHostAddress& sender, int interfaceIndex)
{
    if (datagram.size() < 4 || !hasSignature(datagram))
        return;
    const bool monitorClass = datagram[3] == static_cast<uint8_t>(MessageClass::Monitor);
    const ResponseParseResult parsed = parseManagementResponse(datagram, m_host.answerByteOrder(monitorClass));
    if (parsed.status != ResponseParseStatus::Ok)
        return;
    const ManagementResponse& response = parsed.response;
    const int slot = m_host.credentialSlotOf(response.transactionId);
    if (slot < 0 || !isFromTheDevice(response, sender, interfaceIndex))
        return;
    m_host.rememberAcceptedCredentials(response, slot);
    if (!response.isMonitor() && response.code == RespRefused) {
        refuse();
        return;
    }
    if (m_current && m_current->takesAnswers())
        m_current->handleAnswer(response);
}

// An answer to a unicast request comes from the address the request went to; an answer to a
// broadcast names the MAC of the device asked, and arrives on the interface the broadcast went
// out through when it went through one. Anything else is dropped like a wrong id.
bool RequestEngine::isFromTheDevice(const ManagementResponse& response, const QHostAddress& sender,
                                    int interfaceIndex) const
{
    if (!m_lastBroadcast)
        return sender.isEqual(m_lastDestination, QHostAddress::TolerantConversion);
    if (m_lastInterfaceIndex > 0 && interfaceIndex != m_lastInterfaceIndex)
        return false;
    const DeviceRow* device = m_host.selectedDevice();
    const auto mac = device ? macFromText(device->field(ColMac)) : std::nullopt;
    return response.messageClass != MessageClass::ByIp && mac && response.mac == *mac;
}

}  // namespace quenda
