/*
 * Builds the byte requests for get, set, reboot, port list and port status. Each build takes the
 * product id from the device row and wraps a header made from the device and credential slot into
 * a RequestFrame with a transaction id. It then appends the command data: parameter identifiers
 * from the model for get, and an identifier plus an encoded value for each modified list row for
 * set. Get and set stop once the frame passes kRequestSizeLimit and record in m_resumeRow where
 * the follow-up starts. Set also notes edits to credential parameters in m_credentialChange.
 */
#include "config/request_builder.h"

#include <array>
#include <cstdlib>

#include "config/port_rows.h"
#include "config/product_capabilities.h"
#include "config/product_catalogue.h"
#include "config/value_codec.h"

namespace quenda {

namespace {

bool startsWith(std::string_view text, std::string_view prefix)
{
    // substr clamps to the text, so a prefix longer than the text compares unequal instead of
    // throwing.
    return text.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view text, std::string_view suffix)
{
    // The size check comes first because text.size() - suffix.size() would wrap for a short text.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

long decimal(const std::string& text)
{
    // Only leading decimal digits count; text that is not a number gives 0.
    return std::strtol(text.c_str(), nullptr, 10);
}

}  // namespace

void appendIdentifier(std::vector<uint8_t>& out, std::string_view identifier)
{
    std::vector<uint8_t> components;
    size_t start = 0;
    // The "<=" also covers the part after the last dot, and an empty identifier still yields one
    // component of 0. For example, "1.300" gives components 1 and 300 & 0xFF = 44, written as 02
    // 01 2C, and "1..2" gives 1, 0, 2.
    while (start <= identifier.size()) {
        const size_t dot = identifier.find('.', start);
        const size_t end = dot == std::string_view::npos ? identifier.size() : dot;
        const std::string component(identifier.substr(start, end - start));
        components.push_back(static_cast<uint8_t>(decimal(component) & 0xFF));
        // When no dot remains, end + 1 passes the size and the loop ends.
        start = end + 1;
    }
    // The component count is written first as a single byte, then each component's byte.
    out.push_back(static_cast<uint8_t>(components.size()));
    out.insert(out.end(), components.begin(), components.end());
}

RequestBuilder::RequestBuilder(WorkingDirectory directory, ParameterModel& model, ConfigurationList& list,
                               Prompter& prompter, TransactionIdSource transactionIds)
    : m_directory(std::move(directory)), m_model(model), m_list(list), m_prompter(prompter),
      m_transactionIds(std::move(transactionIds))
{
}

bool RequestBuilder::hasDetailConfiguration(std::string_view productId)
{
    return capabilitiesOf(productId).detailConfiguration;
}

void RequestBuilder::readDevice(const DeviceRow& device)
{
    // Decides byteOrder() for every later build and decode of the configured device.
    m_productId = quenda::productIdNumber(device.field(ColProductId));
}

std::optional<std::string> RequestBuilder::productName(std::string_view productId)
{
    // The catalogue is read from disk on each call.
    ProductCatalogue catalogue(m_directory.filePath(ProductCatalogue::kFileName));
    catalogue.read();
    // The overflow warning does not stop the lookup, which searches the entries that were kept.
    if (catalogue.overflowed())
        m_prompter.showMessage("Error",
                               "The product catalogue holds more than 5000 products; the rest are not read.\n" +
                                   catalogue.path(),
                               MessageIcon::Warning);
    const int index = catalogue.findById(productId);
    // An unknown id, or a catalogue that could not be read, tells the user and returns nullopt.
    if (index < 0) {
        // A catalogue without products makes every device unsupported: the message says why.
        const std::string cause = catalogue.problem().empty() ? std::string() : "\n" + catalogue.problem();
        m_prompter.showMessage("Error", std::string(kNotSupported) + cause, MessageIcon::Error);
        return std::nullopt;
    }
    // findById gave an index within the entries, so select shows no message here.
    catalogue.select(index, m_prompter);
    return catalogue.selectedName();
}

bool RequestBuilder::loadDefinition(const DeviceRow& device, const std::string& productName)
{
    const std::string& firmware = device.field(ColFirmware);
    // The file name is the product name, an underscore and the firmware text, with a .dcf
    // extension, in the working directory.
    const std::string path = m_directory.filePath(productName + "_" + firmware + ".dcf");
    // The rows are cleared before the load, so a failed load leaves the list empty instead of
    // showing the previous device's rows.
    m_list.clearRows();
    if (m_model.load(path, DefinitionKey::fromDeviceTexts(device.field(ColProductId), firmware)) != DefinitionLoad::Loaded)
        return false;
    // The filter is set back to the first class entry before the loaded rows are shown.
    m_model.setClassFilterIndex(0);
    m_list.showLoadedRows();
    return true;
}

std::optional<RequestFrame> RequestBuilder::frameFor(std::optional<RequestHeader> header, const DeviceRow& device,
                                                     CredentialSlot& slot, uint8_t command, uint16_t transactionId)
{
    if (!header) {
        m_prompter.showMessage("Error", "The MAC address \"" + device.field(ColMac) + "\" of the device is not valid.",
                               MessageIcon::Error);
        return std::nullopt;
    }
    RequestFrame frame(std::move(*header));
    // The slot keeps the transaction id bytes as the frame writes them, in the header's byte
    // order, and is marked as written.
    slot.transactionId = frame.writeTransactionId(transactionId);
    slot.transactionIdWritten = true;
    frame.setCommand(command);
    return frame;
}

RequestBuilder::Request RequestBuilder::buildGet(const DeviceRow& device, CredentialSlot& slot, int argument,
                                                GetScope scope)
{
    readDevice(device);
    const std::string& productId = device.field(ColProductId);
    // The name is looked up for every get, so an unsupported product is reported even when no
    // definition is loaded.
    const auto name = productName(productId);
    // Only a whole-device get loads the definition. For an unknown product the load is skipped and
    // the request is still built.
    if (argument == 0 && name && !loadDefinition(device, *name))
        return std::nullopt;
    // The detail row is appended on each get for products whose capabilities have
    // detailConfiguration set.
    if (hasDetailConfiguration(productId))
        m_list.appendDetailRow();
    auto frame = frameFor(configurationHeaderFor(device, slot), device, slot, CmdGet, m_transactionIds());
    if (!frame)
        return std::nullopt;
    // Both counters are reset before building, so values from the previous request do not carry
    // over.
    m_getRecordsAsked = 0;
    m_resumeRow = 0;
    if (argument == 0) {
        // A whole-device get sends one fixed record and counts it as one.
        for (uint8_t byte : kGetEverythingRecord)
            frame->appendByte(byte);
        m_getRecordsAsked = 1;
    } else {
        appendRowRecords(*frame, argument, scope);
    }
    return frame->finish();
}

// One record with value length 0 per row of the range, from the resume row on; a request
// grown past the size limit stops after the row that took it there, which the follow-up
// requests again.
void RequestBuilder::appendRowRecords(RequestFrame& frame, int argument, GetScope scope)
{
    int first = 0;
    int last = -1;
    if (scope.portMode) {
        // In port mode, the base is the class chosen in the filter, and the argument picks the
        // port. For example, a boundary of 40 and port 2 give rows 61 to 81.
        first = portFirstRow(m_model.classFilterBoundary(m_model.classFilterIndex()), argument);
        last = first + kRowsPerPort - 1;
    } else {
        // Entry n spans from its boundary to the next one minus 1; boundaries 10 and 25 give rows
        // 10 to 24.
        first = m_model.classFilterBoundary(argument);
        last = m_model.classFilterBoundary(argument + 1) - 1;
    }
    // A negative resumeRow counts as 0.
    for (int row = first + std::max(0, scope.resumeRow); row <= last; ++row) {
        const std::string& identifier = m_model.record(row).identifier;
        // Rows without an identifier add no record and are not counted as asked.
        if (identifier.empty())
            continue;
        appendIdentifier(frame.data(), identifier);
        frame.appendU16(0);
        ++m_getRecordsAsked;
        // The check follows the append, so a request can pass the limit by one record. For
        // example, with first 10, if row 17 crosses the limit, m_resumeRow becomes 7.
        if (row != last && frame.size() > kRequestSizeLimit) {
            m_resumeRow = row - first;
            return;
        }
    }
    // Reaching the last row means no follow-up is due.
    m_resumeRow = 0;
}

RequestBuilder::Request RequestBuilder::buildSet(const DeviceRow& device, CredentialSlot& slot)
{
    // Reset first, so a frame that cannot be built leaves no stale resume row.
    m_resumeRow = 0;
    readDevice(device);
    auto frame = frameFor(configurationHeaderFor(device, slot), device, slot, CmdSet, m_transactionIds());
    if (!frame)
        return std::nullopt;
    appendSetRecords(*frame);
    return frame->finish();
}

void RequestBuilder::appendSetRecords(RequestFrame& frame)
{
    const int count = m_list.displayRowCount();
    for (int displayRow = 0; displayRow < count; ++displayRow) {
        // Display rows are mapped to model rows, so records follow the list's order.
        const int modelRow = m_list.modelRowForDisplayRow(displayRow);
        const ParameterRecord& record = m_model.record(modelRow);
        // The first record without an identifier ends the walk, and the rows after it are not
        // sent.
        if (record.identifier.empty())
            break;
        // Only modified rows get a record, but every row walked takes part in the size check.
        if (m_model.isModified(modelRow)) {
            const std::string text = m_list.valueText(displayRow);
            appendIdentifier(frame.data(), record.identifier);
            // The shown text is encoded with the record's type, size and unit, in the frame's byte
            // order.
            ValueCodec::encode(frame.data(), text, record, m_model.valueNames(modelRow), frame.byteOrder());
            // Identifiers starting with "2." and ending ".1" or ".2" are taken as user name and
            // password, for example "2.4.1". Their texts are kept with the pending flag set.
            if (startsWith(record.identifier, "2.") && endsWith(record.identifier, ".1")) {
                m_credentialChange.pending = true;
                m_credentialChange.user = text;
            } else if (startsWith(record.identifier, "2.") && endsWith(record.identifier, ".2")) {
                m_credentialChange.pending = true;
                m_credentialChange.password = text;
            }
        }
        if (displayRow + 1 < count && frame.size() > kRequestSizeLimit) {
            // Unlike get, the follow-up starts at the next display row; a cut after display row 5
            // gives 6.
            m_resumeRow = displayRow + 1;
            return;
        }
    }
}

RequestBuilder::Request RequestBuilder::buildReboot(const DeviceRow& device, CredentialSlot& slot)
{
    readDevice(device);
    auto frame = frameFor(configurationHeaderFor(device, slot), device, slot, CmdReboot, m_transactionIds());
    if (!frame)
        return std::nullopt;
    // A reboot carries three zero data bytes.
    for (int i = 0; i < 3; ++i)
        frame->appendByte(0x00);
    return frame->finish();
}

RequestBuilder::Request RequestBuilder::buildPortList(const DeviceRow& device, CredentialSlot& slot)
{
    // This id is kept apart from m_productId, so monitoring does not change the byte order of the
    // configured device.
    m_monitorProductId = quenda::productIdNumber(device.field(ColProductId));
    // The name itself is unused; the lookup only checks support and tells the user when the
    // product is unknown.
    if (!productName(device.field(ColProductId)))
        return std::nullopt;
    auto frame = frameFor(monitorHeaderFor(device, slot), device, slot, CmdPortList, m_transactionIds());
    if (!frame)
        return std::nullopt;
    frame->appendByte(0x00);
    frame->appendByte(0x00);
    return frame->finish();
}

RequestBuilder::Request RequestBuilder::buildPortStatus(const DeviceRow& device, CredentialSlot& slot,
                                                        std::string_view portNumber)
{
    m_monitorProductId = quenda::productIdNumber(device.field(ColProductId));
    if (!productName(device.field(ColProductId)))
        return std::nullopt;
    // Port status uses the fixed kPortStatusTransactionId, not the transaction id source.
    auto frame = frameFor(monitorHeaderFor(device, slot), device, slot, CmdPortStatus, kPortStatusTransactionId);
    if (!frame)
        return std::nullopt;
    // The port text is read as decimal and its low byte sent: "3" gives 0x03 and text that is not
    // a number gives 0.
    frame->appendByte(static_cast<uint8_t>(decimal(std::string(portNumber)) & 0xFF));
    frame->appendByte(0x00);
    return frame->finish();
}

}  // namespace quenda
