/*
 * Decodes each management datagram and acts on it for the selected device. handle() checks the
 * signature, parses with a byte order chosen by message class or product, matches the transaction
 * id to a credential slot and checks the sender, then keeps echoed credentials and dispatches.
 * Configuration answers feed get records into the parameter model and list, finish sets with an
 * optional reboot, and meet refusals by reading again with changed or rechecked credentials.
 * Monitor answers fill the monitor table and count answered ports, so the engine's poll cycle
 * knows when it is complete.
 */
#include "app/response_handler.h"

#include <QStringList>

#include "app/console.h"
#include "common/mac_text.h"
#include "config/configuration_list_model.h"
#include "config/parameter_model.h"
#include "config/request_builder.h"
#include "config/value_codec.h"
#include "inventory/credential_store.h"
#include "monitor/monitor_table_model.h"
#include "protocol/get_record_reader.h"
#include "protocol/request_engine.h"

namespace quenda {

namespace {

constexpr auto kRebootQuestion =
    "Parameter values updated !\nYou have to reboot device(s) to apply changes.\nDo you want to reboot device(s) now?";

bool isOperation(const RequestEngine& engine, Operation operation)
{
    return engine.isCurrent(operation);
}

// armedTimer() is compared only when a timer is armed at all.
bool isArmed(const RequestEngine& engine, EngineTimer timer)
{
    return engine.hasArmedTimer() && engine.armedTimer() == timer;
}

QStringList toQStringList(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const std::string& text : texts)
        list << QString::fromStdString(text);
    return list;
}

}  // namespace

ResponseHandler::ResponseHandler(Console& console, RequestEngine& engine, RequestBuilder& builder,
                                 ParameterModel& parameters, ConfigurationListModel& list, MonitorTableModel& monitor,
                                 ResponseHooks hooks)
    : m_console(console)
    , m_engine(engine)
    , m_builder(builder)
    , m_parameters(parameters)
    , m_list(list)
    , m_monitor(monitor)
    , m_hooks(std::move(hooks))
{
}

void ResponseHandler::handle(std::span<const uint8_t> datagram, const QHostAddress& sender)
{
    // Fewer than 4 bytes are dropped because byte 3 holds the message class.
    if (datagram.size() < 4 || !hasSignature(datagram))
        return;
    const bool monitorClass = datagram[3] == static_cast<uint8_t>(MessageClass::Monitor);
    const DeviceRow* device = m_console.selectedDevice();
    // Monitor answers use the builder's monitor byte order; others take it from the selected
    // device's product id, or from empty text when none is selected.
    const ByteOrder order =
        monitorClass ? m_builder.monitorByteOrder() : byteOrderForProductText(device ? device->field(ColProductId) : "");
    const ResponseParseResult parsed = parseManagementResponse(datagram, order);
    if (parsed.status != ResponseParseStatus::Ok)
        return;
    const ManagementResponse& response = parsed.response;
    // Finds the slot whose request carried this transaction id, searching as many slots as there
    // are devices; a negative result drops the datagram.
    const int slot = m_console.credentialSlots().findByTransactionId(response.transactionId, m_console.devices().count());
    if (slot < 0 || !isFromTheDevice(response, sender))
        return;
    if (monitorClass)
        m_engine.monitorPoll().answered = true;
    rememberAcceptedCredentials(response, slot);
    if (response.isMonitor())
        handleMonitor(response);
    else
        handleConfiguration(response);
}

// An answer to a unicast request comes from the address the request went to; an answer to a
// broadcast names the MAC of the device asked. Anything else is dropped like a wrong id.
bool ResponseHandler::isFromTheDevice(const ManagementResponse& response, const QHostAddress& sender) const
{
    // Tolerant conversion lets an IPv4-mapped IPv6 sender equal an IPv4 destination.
    if (!m_engine.lastSentByBroadcast())
        return sender.isEqual(m_engine.lastDestination(), QHostAddress::TolerantConversion);
    const DeviceRow* device = m_console.selectedDevice();
    const auto mac = device ? macFromText(device->field(ColMac)) : std::nullopt;
    // ByIp answers to a broadcast are refused; others must carry the selected device's MAC, and
    // with no device or no readable MAC nothing matches.
    return response.messageClass != MessageClass::ByIp && mac && response.mac == *mac;
}

// Credentials the device echoes back are the ones it accepted: keep them for the device.
void ResponseHandler::rememberAcceptedCredentials(const ManagementResponse& response, int slot)
{
    const CredentialSlot& held = m_console.credentialSlots().at(slot);
    // Nothing is kept for a refusal, an empty user or password, or a slot without a MAC.
    if (response.code == RespRefused || response.user.empty() || response.password.empty() || held.mac.empty())
        return;
    // Only an exact echo of the credentials held in the slot counts as accepted.
    if (response.user != held.user || response.password != held.password)
        return;
    CredentialStore& store = m_console.deviceList().credentialStore();
    store.load();
    // Added only when the MAC has no entry; an existing entry stays as it is.
    if (store.find(held.mac) < 0)
        store.append(held.mac, held.user, held.password);
}

void ResponseHandler::handleConfiguration(const ManagementResponse& response)
{
    switch (response.code) {
    case RespGet:
        // A checksum mismatch is shown, but the answer is still processed.
        showChecksumError(response.checksum);
        // Get answers count only while a get is the current operation; others are ignored.
        if (isOperation(m_engine, Operation::Get))
            handleGet(response);
        return;
    case RespSet:
        showChecksumError(response.checksum);
        if (isOperation(m_engine, Operation::Set))
            handleSet();
        return;
    case RespRefused:
        handleRefusal();
        return;
    case RespReboot:
        handleReboot();
        return;
    default:
        // Any other code marks the selected row as a get success and ends the wait on the get
        // timer.
        m_console.devices().setField(m_console.devices().selectedRow(), ColStatus, std::string(kStatusGetSuccess));
        m_engine.completeAfterAnswer(EngineTimer::Get);
        return;
    }
}

void ResponseHandler::showChecksumError(const ChecksumCheck& checksum)
{
    if (checksum.matches())
        return;
    m_console.prompter().showMessage(
        "Error", "cal : " + std::to_string(checksum.computed) + " recv : " + std::to_string(checksum.received) + " ",
        MessageIcon::Error);
}

void ResponseHandler::handleGet(const ManagementResponse& response)
{
    GetRecordReader reader(response.records, byteOrderForProductId(m_builder.productIdNumber()));
    if (!readGetRecords(reader))
        return;
    if (reader.lengthError())
        m_console.prompter().showMessage("Error", "Message length error", MessageIcon::None);
    // A nonzero resume row means the request was split; another get continues it, with the
    // selected port in port mode or the class filter index otherwise.
    const bool followUp = m_builder.resumeRow() != 0;
    if (followUp) {
        const int argument = m_builder.portMode() ? m_list.selectedPort() : m_parameters.classFilterIndex();
        m_engine.requestOperation(static_cast<int>(Operation::Get), argument);
    }
    // The status is set even when a follow-up get is on its way.
    m_console.devices().setField(m_console.devices().selectedRow(), ColStatus, std::string(kStatusGetSuccess));
    // Records still to come in another datagram of the same answer count as a follow-up.
    m_engine.completeAfterAnswer(EngineTimer::Get, followUp || m_builder.getRecordsOutstanding() > 0);
}

bool ResponseHandler::readGetRecords(GetRecordReader& reader)
{
    // A names-table head covers a range of parameter rows read one after another; any other head
    // names one row.
    while (auto head = reader.nextHead()) {
        m_builder.noteGetRecordAnswered();
        const std::string id = head->idText();
        if (head->namesTable()) {
            const ParameterModel::RowRange range = m_parameters.findRowRange(id);
            for (int row = range.first; row >= 0 && row <= range.last; ++row) {
                // Negative record sizes count as zero; when the datagram runs out, reading stops
                // but reports success so the answer still completes.
                const auto bytes = reader.takeValue(static_cast<size_t>(std::max(0, m_parameters.record(row).size)));
                if (!bytes)
                    return true;
                decodeIntoRow(row, *bytes);
            }
            continue;
        }
        const int row = m_parameters.findRowByIdentifier(id);
        // An unknown single identifier abandons the answer: handleGet returns without setting the
        // status or completing the timer.
        if (row < 0)
            return false;
        const std::span<const uint8_t> available = reader.valueBytesAvailable();
        // Decodes min(bytes left, valueLength) bytes, e.g. 2 of 4 left for a length of 2, then
        // consumes the row's record size, which need not equal valueLength.
        decodeIntoRow(row, available.first(std::min<size_t>(available.size(), head->valueLength)));
        if (!reader.takeValue(static_cast<size_t>(std::max(0, m_parameters.record(row).size))))
            return true;
    }
    return true;
}

void ResponseHandler::decodeIntoRow(int row, std::span<const uint8_t> bytes)
{
    const std::string text = ValueCodec::decode(bytes, m_parameters.record(row), m_parameters.valueNames(row),
                                                byteOrderForProductId(m_builder.productIdNumber()));
    // Every decoded value counts, hidden rows included.
    ++m_valuesRead;
    // Clearing the mark means a value just read is not shown as a pending change.
    m_list.clearModifiedMarkOfModelRow(row);
    // Hidden rows are decoded and counted, but their text is kept out of the list.
    if (m_parameters.accessCode(row) != AccessCode::Hidden)
        m_list.setValueByModelRow(row, QString::fromStdString(text));
}

void ResponseHandler::handleSet()
{
    // Sets resume in parts too: marks of rows sent so far are cleared and the next part is
    // requested.
    if (m_builder.resumeRow() != 0) {
        m_list.clearModifiedMarksBefore(m_builder.resumeRow());
        m_engine.requestOperation(static_cast<int>(Operation::Set), 0);
        return;
    }
    m_list.clearAllModifiedMarks();
    m_engine.finish(Operation::Set, OperationOutcome::Answered);
    // No reboot question when the engine recorded the set as unanswered.
    if (m_engine.setUnanswered())
        return;
    const Answer answer =
        m_console.prompter().ask("Reboot Confirm", kRebootQuestion, QuestionButtons::OkCancel, MessageIcon::Question);
    if (answer == Answer::Ok)
        m_engine.requestOperation(static_cast<int>(Operation::Reboot), 0);
}

void ResponseHandler::handleRefusal()
{
    // The refused operation ends and monitoring stops before any retry.
    m_engine.refuse();
    m_engine.stopMonitoring();
    const CredentialChange change = m_builder.credentialChange();
    if (change.pending) {
        // The device took the new user name or password from the set before this request:
        // keep them, in the store and in use, and read the device again with them.
        CredentialSlot& slot = m_console.credentialSlots().first();
        // An empty part of the change falls back to the credential in use.
        const std::string user = change.user.empty() ? slot.user : change.user;
        const std::string password = change.password.empty() ? slot.password : change.password;
        CredentialStore& store = m_console.deviceList().credentialStore();
        store.load();
        const int entry = store.find(slot.mac);
        // Only an existing entry is updated and saved; without one, the new credentials are used
        // in the slot but not stored.
        if (entry >= 0 && store.put(slot.mac, user, password, entry))
            store.save();
        slot.user = user;
        slot.password = password;
        m_builder.clearCredentialChange();
        // Clearing the change and resume row makes the retry a fresh, full get.
        m_builder.clearResumeRow();
        m_engine.requestOperation(static_cast<int>(Operation::Get), 0);
        return;
    }
    m_console.devices().setField(m_console.devices().selectedRow(), ColStatus, std::string(kStatusEmptyId));
    m_console.deviceList().setAuthenticationFailed(true);
    // If the credential check is cancelled, the row stays marked failed and nothing is retried.
    if (m_console.deviceList().checkCredentials() == DeviceList::CredentialCheck::Cancelled)
        return;
    // With the monitor showing, the hook switches back to the configuration view, whose refresh
    // does the reading instead of a get from here.
    if (m_console.isMonitorShown()) {
        if (m_hooks.configurationViewRequested)
            m_hooks.configurationViewRequested();
        return;
    }
    m_engine.requestOperation(static_cast<int>(Operation::Get), 0);
}

void ResponseHandler::handleReboot()
{
    // Read before finish() so it reflects the state while the reboot was still the current
    // operation.
    const bool unanswered = m_engine.rebootUnanswered();
    m_engine.finish(Operation::Reboot, OperationOutcome::Answered);
    if (!unanswered)
        m_console.prompter().showMessage("Done", "Shut down completed!. Now rebooting...", MessageIcon::Information);
}

void ResponseHandler::handleMonitor(const ManagementResponse& response)
{
    // Monitor answers with a bad checksum are dropped without a message, unlike configuration
    // answers.
    if (!response.checksum.matches())
        return;
    if (response.code == RespPortList)
        handlePortList(response);
    else if (response.code == RespPortStatus)
        handlePortStatus(response);
}

void ResponseHandler::handlePortList(const ManagementResponse& response)
{
    // Acted on only while the port list operation is current and its timer armed; other port list
    // answers are ignored.
    if (!isOperation(m_engine, Operation::MonitorPortList) || !isArmed(m_engine, EngineTimer::PortList))
        return;
    m_engine.releaseOperation();
    if (m_hooks.setMonitorSelectedRow)
        m_hooks.setMonitorSelectedRow(-1);
    const int ports = response.portByte;
    m_engine.monitorPoll().portCount = ports;
    m_console.devices().setField(m_console.devices().selectedRow(), ColPortCount, std::to_string(ports));
    // A body length of 2 carries no texts, so the table is reset with an empty list of names.
    m_monitor.reset(ports, response.bodyLength == 2 ? QStringList() : toQStringList(response.texts));
    m_engine.completeAfterAnswer(EngineTimer::PortList);
}

void ResponseHandler::handlePortStatus(const ManagementResponse& response)
{
    if (!isOperation(m_engine, Operation::MonitorPortStatus) || !isArmed(m_engine, EngineTimer::PortStatus))
        return;
    const int port = response.portByte;
    // Only the answer for the last port releases the operation; with 8 ports, the answer for port
    // 8 does.
    if (port == m_engine.monitorPoll().portCount)
        m_engine.releaseOperation();
    if (response.bodyLength != 2)
        m_monitor.setPortTexts(port, toQStringList(response.texts));
    ++m_engine.monitorPoll().answeredPorts;
    const int selected = m_hooks.monitorSelectedRow ? m_hooks.monitorSelectedRow() : -1;
    // Selects the remembered row again after each update so the table's selection survives the new
    // texts.
    if (selected >= 0 && m_hooks.monitorSelectionRestored)
        m_hooks.monitorSelectionRestored(selected);
    // When answers end operations at once, a cycle that still waits for ports keeps its time-out.
    const MonitorPoll& poll = m_engine.monitorPoll();
    m_engine.completeAfterAnswer(EngineTimer::PortStatus, poll.answeredPorts < poll.portCount);
}

}  // namespace quenda
