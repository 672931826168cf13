/*
 * Three engine operations, get, set and reboot, that the engine drives through start(),
 * handleAnswer() and expired(), each ending with finish() or endUnbuilt(). GetOperation has the
 * builder make request parts, decodes each answer's records into parameter rows with ValueCodec
 * and puts the text into the configuration list, sending the next part while the builder reports a
 * resume row. SetOperation confirms and sends each part, clears the modified marks of the rows
 * that each answer covers, then asks about a reboot and signals the answer. RebootOperation
 * confirms and sends one message. All three share the host's busy flag and selected-device status
 * and the prompter.
 */
#include "management/configuration_operations.h"

#include <algorithm>

#include "common/mac_text.h"
#include "common/prompter.h"
#include "config/configuration_list_model.h"
#include "config/definition_key.h"
#include "config/parameter_model.h"
#include "config/value_codec.h"
#include "management/management_host.h"
#include "protocol/get_record_reader.h"
#include "protocol/message_format.h"
#include "protocol/request_engine.h"

namespace quenda {

void showChecksumError(Prompter& prompter, const ChecksumCheck& checksum)
{
    // The message is shown only on a mismatch. The callers go on to apply the answer's values
    // either way.
    if (checksum.matches())
        return;
    prompter.showMessage(
        "Error", "cal : " + std::to_string(checksum.computed) + " recv : " + std::to_string(checksum.received) + " ",
        MessageIcon::Error);
}

GetOperation::GetOperation(ManagementHost& host, OperationBuilder& builder, ParameterModel& parameters,
                           ConfigurationListModel& list, Prompter& prompter, int argument, bool portMode,
                           int& valuesRead, const EngineTimings& timings, QObject* parent)
    : EngineOperation(Operation::Get, timings.get, timings.completion, parent)
    , m_host(host)
    , m_builder(builder)
    , m_parameters(parameters)
    , m_list(list)
    , m_prompter(prompter)
    , m_argument(argument)
    , m_portMode(portMode)
    , m_valuesRead(valuesRead)
{
}

int GetOperation::start()
{
    // expired() sets the stale flag again when the get is not answered.
    m_host.setConfigurationStale(false);
    return sendPart(false);
}

int GetOperation::sendPart(bool followUp)
{
    // The first part uses the constructor's argument. Follow-ups read the list's selected port, or
    // the class filter index, at the moment they are built.
    const int argument =
        !followUp ? m_argument : (m_portMode ? m_list.selectedPort() : m_parameters.classFilterIndex());
    // The first part starts at row 0. A part whose resumeRow is nonzero means the request was cut
    // and the rest begins at that row.
    const auto part = m_builder.buildGet(argument, followUp ? m_resumeRow : 0, m_portMode);
    if (!part)
        return endUnbuilt();
    // The byte order follows the product ID of the selected device and stays Little when no device
    // is selected.
    if (const DeviceRow* device = m_host.selectedDevice())
        m_byteOrder = byteOrderForProductId(productIdNumber(device->field(ColProductId)));
    m_resumeRow = part->resumeRow;
    // The number of records this part asked for. readRecords counts it down as record heads
    // arrive.
    m_recordsOutstanding = part->recordsAsked;
    return sendAndAwait(part->bytes);
}

void GetOperation::handleAnswer(const ManagementResponse& response)
{
    // Monitor traffic and set or reboot answers are not part of the get. Any other answer code
    // still marks the get as a success and completes it.
    if (response.isMonitor())
        return;
    switch (response.code) {
    case RespGet:
        showChecksumError(m_prompter, response.checksum);
        handleGet(response);
        return;
    case RespSet:
    case RespReboot:
        return;
    default:
        m_host.setSelectedStatus(kStatusGetSuccess);
        completeAfterAnswer();
        return;
    }
}

void GetOperation::handleGet(const ManagementResponse& response)
{
    GetRecordReader reader(response.records, m_byteOrder);
    // When a record names a parameter the model does not know, the rest of the datagram is
    // dropped. No follow-up is sent and the answer is not completed.
    if (!readRecords(reader))
        return;
    if (reader.lengthError())
        m_prompter.showMessage("Error", "Message length error", MessageIcon::None);
    // sendPart overwrites m_resumeRow, so whether this was a cut request is taken first. A nonzero
    // value sends the next part right away.
    const bool followUp = m_resumeRow != 0;
    if (followUp)
        sendPart(true);
    // The follow-up may have ended the operation when no part could be built.
    if (hasEnded())
        return;
    m_host.setSelectedStatus(kStatusGetSuccess);
    // Records still to come in another datagram of the same answer count as a follow-up.
    completeAfterAnswer(followUp || m_recordsOutstanding > 0);
}

bool GetOperation::readRecords(GetRecordReader& reader)
{
    while (auto head = reader.nextHead()) {
        // Floored at 0, so records beyond those asked for do not make the count negative.
        m_recordsOutstanding = std::max(0, m_recordsOutstanding - 1);
        const std::string id = head->idText();
        // A names-table record carries the values of a whole row range back to back, each value as
        // long as its row's model size. For example, rows 10 to 12 with sizes 2, 4 and 1 take 7
        // bytes. A short value stops the datagram but still counts as read.
        if (head->namesTable()) {
            const ParameterModel::RowRange range = m_parameters.findRowRange(id);
            for (int row = range.first; row >= 0 && row <= range.last; ++row) {
                const auto bytes = reader.takeValue(static_cast<size_t>(std::max(0, m_parameters.record(row).size)));
                if (!bytes)
                    return true;
                decodeIntoRow(row, *bytes);
            }
            continue;
        }
        // A single record is decoded from at most its stated valueLength bytes, but the reader
        // advances by the model size. For example, with valueLength 2 and size 4, 2 bytes are
        // decoded and 4 are consumed.
        const int row = m_parameters.findRowByIdentifier(id);
        if (row < 0)
            return false;
        const std::span<const uint8_t> available = reader.valueBytesAvailable();
        decodeIntoRow(row, available.first(std::min<size_t>(available.size(), head->valueLength)));
        if (!reader.takeValue(static_cast<size_t>(std::max(0, m_parameters.record(row).size))))
            return true;
    }
    return true;
}

void GetOperation::decodeIntoRow(int row, std::span<const uint8_t> bytes)
{
    const std::string text =
        ValueCodec::decode(bytes, m_parameters.record(row), m_parameters.valueNames(row), m_byteOrder);
    // Every decoded value is counted and its mark cleared, hidden rows included. Only rows that
    // are not hidden get their text set in the list.
    ++m_valuesRead;
    m_list.clearModifiedMarkOfModelRow(row);
    if (m_parameters.accessCode(row) != AccessCode::Hidden)
        m_list.setValueByModelRow(row, QString::fromStdString(text));
}

// Ended by its answer (which left the row at "STATUS_GET_SUCCESS") or by the time-out. The
// status of an earlier get does not count: a device that stopped answering is a failure.
void GetOperation::expired()
{
    const DeviceRow* device = m_host.selectedDevice();
    // An answer alone does not count: the selected row must still show the success status that
    // handleAnswer() set.
    const bool answered = answerHandled() && device && device->field(ColStatus) == kStatusGetSuccess;
    if (answered) {
        m_host.setConfigurationStale(false);
        m_host.closeFailureNotice();
    } else {
        m_host.setConfigurationStale(true);
        if (device) {
            const bool stored = m_host.hasStoredCredentials(macForCredentials(device->field(ColMac)));
            // kStatusGetFail when credentials are stored for the device's MAC, otherwise
            // kStatusEmptyId.
            m_host.setSelectedStatus(stored ? kStatusGetFail : kStatusEmptyId);
        }
        m_host.showFailureNotice();
    }
    m_host.setBusy(false);
    finish(answered ? OperationOutcome::Answered : OperationOutcome::TimedOut);
}

SetOperation::SetOperation(ManagementHost& host, OperationBuilder& builder, ConfigurationListModel& list,
                           Prompter& prompter, const EngineTimings& timings, QObject* parent)
    : EngineOperation(Operation::Set, timings.set, timings.completion, parent)
    , m_host(host)
    , m_builder(builder)
    , m_list(list)
    , m_prompter(prompter)
{
}

// Every part is confirmed on its own, as the set it continues was.
int SetOperation::sendPart()
{
    // Cancel leaves no part, so endUnbuilt() ends the set with nothing sent.
    const bool confirmed = m_prompter.ask(QuestionId::SetConfirm, "Set Confirm", std::string(kSetQuestion),
                                          QuestionButtons::OkCancel, MessageIcon::Question) == Answer::Ok;
    const auto part = confirmed ? m_builder.buildSet() : std::nullopt;
    if (!part)
        return endUnbuilt();
    m_resumeRow = part->resumeRow;
    return sendAndAwait(part->bytes);
}

void SetOperation::handleAnswer(const ManagementResponse& response)
{
    if (response.isMonitor() || response.code != RespSet)
        return;
    showChecksumError(m_prompter, response.checksum);
    // A nonzero resume row means the rows before it were just written. Their marks are cleared and
    // the next part is asked and sent.
    if (m_resumeRow != 0) {
        m_list.clearModifiedMarksBefore(m_resumeRow);
        sendPart();
        return;
    }
    m_list.clearAllModifiedMarks();
    m_host.setBusy(false);
    // finish() comes before the reboot question, so the set's outcome is recorded before
    // rebootRequested() can start a reboot.
    finish(OperationOutcome::Answered);
    const Answer answer = m_prompter.ask(QuestionId::RebootAfterSet, "Reboot Confirm",
                                         std::string(kRebootAfterSetQuestion), QuestionButtons::OkCancel,
                                         MessageIcon::Question);
    if (answer == Answer::Ok)
        emit rebootRequested();
    else
        emit rebootDeclined();
}

void SetOperation::expired()
{
    m_host.setBusy(false);
    m_prompter.showMessage(
        "",
        "No response to set command from device...\nYou must reboot the device to apply changes if any.\n"
        "Please press \"Reboot\" button or select \"Device > Reboot\" on the menu to reboot the device.",
        MessageIcon::None);
    // The modified marks are left in place, so the rows stay marked as unwritten.
    finish(OperationOutcome::TimedOut);
}

RebootOperation::RebootOperation(ManagementHost& host, OperationBuilder& builder, Prompter& prompter,
                                 const EngineTimings& timings, QObject* parent)
    : EngineOperation(Operation::Reboot, timings.reboot, timings.completion, parent)
    , m_host(host)
    , m_builder(builder)
    , m_prompter(prompter)
{
}

int RebootOperation::start()
{
    // Cancel builds no message, and endUnbuilt() ends the reboot with nothing sent.
    const bool confirmed = m_prompter.ask(QuestionId::RebootConfirm, "Reboot Confirm", std::string(kRebootQuestion),
                                          QuestionButtons::OkCancel, MessageIcon::Question) == Answer::Ok;
    const auto message = confirmed ? m_builder.buildReboot() : std::nullopt;
    return message ? sendAndAwait(*message) : endUnbuilt();
}

void RebootOperation::handleAnswer(const ManagementResponse& response)
{
    if (response.isMonitor() || response.code != RespReboot)
        return;
    m_host.setBusy(false);
    finish(OperationOutcome::Answered);
    m_prompter.showMessage("Done", "Shut down completed!. Now rebooting...", MessageIcon::Information);
}

void RebootOperation::expired()
{
    m_host.setBusy(false);
    m_prompter.showMessage("",
                           "No response to reboot command from device...\nPlease try again if the device is not "
                           "rebooted.",
                           MessageIcon::None);
    finish(OperationOutcome::TimedOut);
}

}  // namespace quenda
