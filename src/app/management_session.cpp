/*
 * Runs device management for the selected device. The session owns the parameter model,
 * configuration list, request builder, socket, local-network check and request engine, and serves
 * the engine both as its host and as its operation builder. Datagrams from the socket go to a
 * ResponseHandler, which reaches back through hooks that read or set the monitor row and emit this
 * object's signals. Host callbacks pass on to the Console; the build calls use the selected device
 * and the first credential slot.
 */
#include "app/management_session.h"

#include "settings/settings_lines.h"

#include "app/console.h"
#include "app/response_handler.h"
#include "common/mac_text.h"
#include "inventory/credential_store.h"

namespace quenda {

namespace {

// Views the datagram's bytes without copying; the span is valid only while the QByteArray lives,
// here for the length of the handle() call.
std::span<const uint8_t> asBytes(const QByteArray& datagram)
{
    return {reinterpret_cast<const uint8_t*>(datagram.constData()), static_cast<size_t>(datagram.size())};
}

}  // namespace

// Members start in declaration order, so the list and builder receive a constructed parameter
// model, and the engine receives the socket and this object as host and builder.
ManagementSession::ManagementSession(Console& console, EngineTimings timings, TransactionIdSource transactionIds,
                                     QObject* parent)
    : QObject(parent)
    , m_console(console)
    , m_parameters(console.prompter())
    , m_list(m_parameters)
    , m_builder(console.workingDirectory(), m_parameters, m_list, console.prompter(), std::move(transactionIds))
    , m_socket(this)
    , m_localNetwork(this)
    , m_engine(*this, *this, m_socket, console.prompter(), timings)
{
    // The hooks let the handler emit this object's signals and share m_monitorSelectedRow without
    // depending on ManagementSession.
    ResponseHooks hooks;
    hooks.configurationViewRequested = [this] { emit configurationViewRequested(); };
    hooks.monitorSelectionRestored = [this](int row) { emit monitorSelectionRestored(row); };
    hooks.monitorSelectedRow = [this] { return m_monitorSelectedRow; };
    hooks.setMonitorSelectedRow = [this](int row) { m_monitorSelectedRow = row; };
    // Built after the members it refers to; declared last, it is also destroyed before them.
    m_responses = std::make_unique<ResponseHandler>(m_console, m_engine, m_builder, m_parameters, m_list,
                                                    m_monitorTable, std::move(hooks));
    // Every datagram from the socket goes to handleDatagram with its sender.
    connect(&m_socket, &ManagementSocket::datagramReceived, this,
            [this](const QByteArray& datagram, const QHostAddress& sender) { handleDatagram(datagram, sender); });
}

ManagementSession::~ManagementSession() = default;

int ManagementSession::requestOperation(Operation operation, int argument)
{
    return m_engine.requestOperation(static_cast<int>(operation), argument);
}

int ManagementSession::valuesRead() const
{
    return m_responses->valuesRead();
}

void ManagementSession::handleDatagram(const QByteArray& datagram, const QHostAddress& sender)
{
    m_responses->handle(asBytes(datagram), sender);
}

const DeviceRow* ManagementSession::selectedDevice() const
{
    return m_console.selectedDevice();
}

void ManagementSession::setSelectedStatus(std::string_view status)
{
    // With no selected row (a negative index) the status is dropped.
    const int row = m_console.devices().selectedRow();
    if (row >= 0)
        m_console.devices().setField(row, ColStatus, std::string(status));
}

bool ManagementSession::hasStoredCredentials(const std::string& upperCaseMac) const
{
    CredentialStore& store = m_console.deviceList().credentialStore();
    // The store is loaded before every lookup; an index of 0 or more means the MAC has an entry.
    store.load();
    return store.find(upperCaseMac) >= 0;
}

void ManagementSession::setBusy(bool busy)
{
    m_console.setBusy(busy);
}

bool ManagementSession::isProbeRunning() const
{
    return m_console.isProbeRunning();
}

void ManagementSession::setConfigurationStale(bool stale)
{
    // Staleness is kept both in the list and in the console.
    m_list.setStale(stale);
    m_console.setConfigurationStale(stale);
}

void ManagementSession::setMonitorStale(bool stale)
{
    m_console.setMonitorStale(stale);
}

void ManagementSession::showFailureNotice()
{
    const DeviceRow* device = m_console.selectedDevice();
    // Remembered so closeFailureNotice emits failureNoticeClosed only for a notice that was shown,
    // once.
    m_failureNoticeShown = true;
    // With no device selected, name and IP are sent as empty strings.
    emit failureNoticeRequested(device ? QString::fromStdString(device->field(ColName)) : QString(),
                                device ? QString::fromStdString(device->field(ColIp)) : QString());
}

void ManagementSession::closeFailureNotice()
{
    if (!m_failureNoticeShown)
        return;
    m_failureNoticeShown = false;
    emit failureNoticeClosed();
}

void ManagementSession::closeDiagnosis()
{
    emit diagnosisCloseRequested();
}

int ManagementSession::monitorIntervalSeconds() const
{
    // The quenda:: qualifier reaches the free function that converts the settings line;
    // unqualified, the member of the same name would hide it.
    return quenda::monitorIntervalSeconds(m_console.settings()[SettingMonitorInterval]);
}

bool ManagementSession::isSameSubnet(const std::string& ip) const
{
    return m_localNetwork.isSameSubnet(ip);
}

std::optional<RequestBytes> ManagementSession::buildGet(int argument)
{
    const DeviceRow* device = m_console.selectedDevice();
    // Without a selected device no request is built and std::nullopt is returned; every builder
    // here uses the first credential slot.
    return device ? m_builder.buildGet(*device, m_console.credentialSlots().first(), argument) : std::nullopt;
}

std::optional<RequestBytes> ManagementSession::buildSet()
{
    const DeviceRow* device = m_console.selectedDevice();
    return device ? m_builder.buildSet(*device, m_console.credentialSlots().first()) : std::nullopt;
}

std::optional<RequestBytes> ManagementSession::buildReboot()
{
    const DeviceRow* device = m_console.selectedDevice();
    return device ? m_builder.buildReboot(*device, m_console.credentialSlots().first()) : std::nullopt;
}

std::optional<RequestBytes> ManagementSession::buildPortList()
{
    const DeviceRow* device = m_console.selectedDevice();
    return device ? m_builder.buildPortList(*device, m_console.credentialSlots().first()) : std::nullopt;
}

std::optional<RequestBytes> ManagementSession::buildPortStatus(const std::string& port)
{
    const DeviceRow* device = m_console.selectedDevice();
    return device ? m_builder.buildPortStatus(*device, m_console.credentialSlots().first(), port) : std::nullopt;
}

}  // namespace quenda
