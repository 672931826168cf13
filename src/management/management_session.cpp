/*
 * Implements the host and builder interfaces the request engine and the operations call back into,
 * and passes itself as those hosts. Datagrams from the socket go straight to the engine, and
 * operations start through requestOperation. Each build method reads the selected device and the
 * first credential slot at call time, and gives nullopt when nothing is selected or the builder
 * builds nothing. Members are constructed in declaration order, so the parameter model precedes
 * the list and the builder, the socket precedes the engine, and the operations, built last, can
 * take the engine and all three models.
 */
#include "management/management_session.h"

#include "common/mac_text.h"
#include "inventory/credential_slot_table.h"
#include "inventory/credential_store.h"
#include "inventory/device_list.h"
#include "inventory/device_table.h"

namespace quenda {

namespace {

std::span<const uint8_t> asBytes(const QByteArray& datagram)
{
    // The span borrows the datagram's bytes and is valid only while the QByteArray lives, which
    // covers the engine call in handleDatagram.
    return {reinterpret_cast<const uint8_t*>(datagram.constData()), static_cast<size_t>(datagram.size())};
}

}  // namespace

ManagementSession::ManagementSession(ManagementContext context, EngineTimings timings,
                                     TransactionIdSource transactionIds, QObject* parent)
    : QObject(parent)
    , m_context(std::move(context))
    , m_parameters(m_context.prompter)
    , m_list(m_parameters)
    , m_builder(m_context.workingDirectory, m_parameters, m_list, m_context.prompter, std::move(transactionIds))
    , m_socket(this)
    , m_localNetwork(this)
    , m_engine(*this, m_socket, m_context.prompter)
    , m_operations(*this, *this, m_engine, m_context.prompter, {m_parameters, m_list, m_monitorTable}, timings)
{
    // The sender port is dropped; the engine gets the bytes, the sender and the interface index.
    connect(&m_socket, &ManagementSocket::datagramReceived, this,
            [this](const QByteArray& datagram, const QHostAddress& sender, quint16, int interfaceIndex) {
                handleDatagram(datagram, sender, interfaceIndex);
            });
}

ManagementSession::~ManagementSession() = default;

int ManagementSession::requestOperation(Operation operation, int argument)
{
    return m_operations.start(operation, argument);
}

void ManagementSession::handleDatagram(const QByteArray& datagram, const QHostAddress& sender, int interfaceIndex)
{
    m_engine.handleDatagram(asBytes(datagram), sender, interfaceIndex);
}

const DeviceRow* ManagementSession::selectedDevice() const
{
    return m_context.devices.selectedDevice();
}

void ManagementSession::setBusy(bool busy)
{
    m_context.state.busy.set(busy);
}

bool ManagementSession::isSameSubnet(const std::string& ip) const
{
    return m_localNetwork.isSameSubnet(ip);
}

ByteOrder ManagementSession::answerByteOrder(bool monitorClass) const
{
    // Monitor-class answers take the builder's monitor byte order; others follow the selected
    // device's product id, with empty text when nothing is selected.
    if (monitorClass)
        return m_builder.monitorByteOrder();
    const DeviceRow* device = selectedDevice();
    return byteOrderForProductText(device ? device->field(ColProductId) : "");
}

int ManagementSession::credentialSlotOf(const std::array<uint8_t, 2>& transactionId) const
{
    // The search is bounded by the number of devices in the table.
    return m_context.credentialSlots.findByTransactionId(transactionId, m_context.devices.count());
}

// Credentials the device echoes back are the ones it accepted: keep them for the device.
void ManagementSession::rememberAcceptedCredentials(const ManagementResponse& response, int slot)
{
    const CredentialSlot& held = m_context.credentialSlots.at(slot);
    // Nothing is kept for a refusal, an echo without user or password, or a slot with no MAC.
    if (response.code == RespRefused || response.user.empty() || response.password.empty() || held.mac.empty())
        return;
    // Only an echo that matches the slot's user and password exactly counts as accepted.
    if (response.user != held.user || response.password != held.password)
        return;
    CredentialStore& store = credentialStore();
    store.load();
    // Only a MAC without an entry is appended; an existing entry is left as it is.
    if (store.find(held.mac) < 0)
        store.append(held.mac, held.user, held.password);
}

void ManagementSession::setSelectedPortCount(int ports)
{
    const int row = m_context.devices.selectedRow();
    // Without a selected row (-1), nothing is changed.
    if (row >= 0)
        m_context.devices.setField(row, ColPortCount, std::to_string(ports));
}

bool ManagementSession::isProbeRunning() const
{
    return m_context.state.probeRunning.value();
}

void ManagementSession::setMonitorStale(bool stale)
{
    m_context.state.monitorStale.set(stale);
}

void ManagementSession::showFailureNotice()
{
    const DeviceRow* device = selectedDevice();
    // The flag lets closeFailureNotice emit failureNoticeClosed once for each notice shown.
    m_failureNoticeShown = true;
    emit failureNoticeRequested(device ? QString::fromStdString(device->field(ColName)) : QString(),
                                device ? QString::fromStdString(device->field(ColIp)) : QString());
}

void ManagementSession::closeFailureNotice()
{
    // Closing when no notice is shown emits nothing.
    if (!m_failureNoticeShown)
        return;
    m_failureNoticeShown = false;
    emit failureNoticeClosed();
}

int ManagementSession::monitorIntervalSeconds() const
{
    // An empty function gives an interval of 0.
    return m_context.monitorIntervalSeconds ? m_context.monitorIntervalSeconds() : 0;
}

void ManagementSession::setSelectedStatus(std::string_view status)
{
    const int row = m_context.devices.selectedRow();
    if (row >= 0)
        m_context.devices.setField(row, ColStatus, std::string(status));
}

bool ManagementSession::hasStoredCredentials(const std::string& upperCaseMac) const
{
    CredentialStore& store = m_context.deviceList.credentialStore();
    // The store is loaded before every lookup, so the answer follows what the store holds at that
    // moment.
    store.load();
    return store.find(upperCaseMac) >= 0;
}

void ManagementSession::setConfigurationStale(bool stale)
{
    // The stale mark goes to both the list model and the shared console state.
    m_list.setStale(stale);
    m_context.state.configurationStale.set(stale);
}

CredentialSlot& ManagementSession::selectedCredentials()
{
    // Requests to the selected device use the slot table's first slot.
    return m_context.credentialSlots.first();
}

CredentialStore& ManagementSession::credentialStore()
{
    return m_context.deviceList.credentialStore();
}

void ManagementSession::setAuthenticationFailed(bool failed)
{
    m_context.deviceList.setAuthenticationFailed(failed);
}

bool ManagementSession::checkCredentials()
{
    // Only Ready counts as having credentials to use.
    return m_context.deviceList.checkCredentials() == DeviceList::CredentialCheck::Ready;
}

std::optional<PartRequest> ManagementSession::buildGet(int argument, int resumeRow, bool portMode)
{
    const DeviceRow* device = selectedDevice();
    if (!device)
        return std::nullopt;
    auto bytes = m_builder.buildGet(*device, selectedCredentials(), argument, {resumeRow, portMode});
    if (!bytes)
        return std::nullopt;
    // The builder's resumeRow and getRecordsAsked are read right after this build, so they
    // describe this request.
    return PartRequest{std::move(*bytes), m_builder.resumeRow(), m_builder.getRecordsAsked()};
}

std::optional<PartRequest> ManagementSession::buildSet()
{
    const DeviceRow* device = selectedDevice();
    if (!device)
        return std::nullopt;
    auto bytes = m_builder.buildSet(*device, selectedCredentials());
    if (!bytes)
        return std::nullopt;
    // A set asks for no records, so its count is 0.
    return PartRequest{std::move(*bytes), m_builder.resumeRow(), 0};
}

std::optional<RequestBytes> ManagementSession::buildReboot()
{
    const DeviceRow* device = selectedDevice();
    return device ? m_builder.buildReboot(*device, selectedCredentials()) : std::nullopt;
}

std::optional<RequestBytes> ManagementSession::buildPortList()
{
    const DeviceRow* device = selectedDevice();
    return device ? m_builder.buildPortList(*device, selectedCredentials()) : std::nullopt;
}

std::optional<RequestBytes> ManagementSession::buildPortStatus(const std::string& port)
{
    const DeviceRow* device = selectedDevice();
    return device ? m_builder.buildPortStatus(*device, selectedCredentials(), port) : std::nullopt;
}

}  // namespace quenda
