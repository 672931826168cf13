#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/byte_order.h"
#include "common/credential_slot.h"
#include "common/device_row.h"
#include "common/prompter.h"
#include "common/working_directory.h"
#include "config/configuration_list.h"
#include "config/parameter_model.h"
#include "config/port_rows.h"
#include "config/request_frame.h"
#include "protocol/operation_builder.h"

namespace quenda {

// Which rows a get of argument n >= 1 asks for: from resumeRow on (counted from the first row
// of the range), the rows of class filter entry n, or in port mode the 21 rows of port n.
struct GetScope {
    int resumeRow = 0;
    bool portMode = false;
};

// Builds the get, set, reboot and monitor requests for the selected device: which parameter
// records go into a request, with which values, cut at the size limit. Remembers what the last
// builds found out (product id, where a cut request resumes, the credentials a set changes).
class RequestBuilder final {
public:
    using Request = std::optional<std::vector<uint8_t>>;

    static constexpr int kRowsPerPort = quenda::kRowsPerPort;

    static constexpr std::string_view kNotSupported = "The selected device is not supported by this application!!";

    RequestBuilder(WorkingDirectory directory, ParameterModel& model, ConfigurationList& list, Prompter& prompter,
                   TransactionIdSource transactionIds = nextProcessTransactionId);

    // Argument 0: the whole device (loads its definition file first). nullopt: nothing to send.
    Request buildGet(const DeviceRow& device, CredentialSlot& slot, int argument, GetScope scope = {});
    // The marked rows of the list.
    Request buildSet(const DeviceRow& device, CredentialSlot& slot);
    Request buildReboot(const DeviceRow& device, CredentialSlot& slot);
    Request buildPortList(const DeviceRow& device, CredentialSlot& slot);
    Request buildPortStatus(const DeviceRow& device, CredentialSlot& slot, std::string_view portNumber);

    // Whether the catalogue knows the device's product; tells the user when it does not.
    bool checkSupported(const DeviceRow& device) { return productName(device.field(ColProductId)).has_value(); }

    // The product id of the device configured (decides the byte order of values).
    int productIdNumber() const { return m_productId; }
    ByteOrder byteOrder() const { return byteOrderForProductId(m_productId); }
    // The product id of the device monitored.
    int monitorProductIdNumber() const { return m_monitorProductId; }
    ByteOrder monitorByteOrder() const { return byteOrderForProductId(m_monitorProductId); }

    // Row where the follow-up of the last request, cut at the size limit, starts; 0 when none
    // is due. For get it counts from the first row of the requested range, for set it is a
    // display row.
    int resumeRow() const { return m_resumeRow; }
    // Records the last get request asked for (the get operation counts the answered ones).
    int getRecordsAsked() const { return m_getRecordsAsked; }
    const CredentialChange& credentialChange() const { return m_credentialChange; }
    CredentialChange& credentialChange() { return m_credentialChange; }
    void clearCredentialChange() { m_credentialChange = {}; }

    // Products whose configuration list ends with the "Detail Configuration" row.
    static bool hasDetailConfiguration(std::string_view productId);

private:
    void readDevice(const DeviceRow& device);
    std::optional<std::string> productName(std::string_view productId);
    bool loadDefinition(const DeviceRow& device, const std::string& productName);
    // nullopt, after telling the user, when the row's MAC text is not a MAC address.
    std::optional<RequestFrame> frameFor(std::optional<RequestHeader> header, const DeviceRow& device,
                                         CredentialSlot& slot, uint8_t command, uint16_t transactionId);
    void appendRowRecords(RequestFrame& frame, int argument, GetScope scope);
    void appendSetRecords(RequestFrame& frame);

    WorkingDirectory m_directory;
    ParameterModel& m_model;
    ConfigurationList& m_list;
    Prompter& m_prompter;
    TransactionIdSource m_transactionIds;
    int m_productId = 0;
    int m_monitorProductId = 0;
    int m_resumeRow = 0;
    int m_getRecordsAsked = 0;
    CredentialChange m_credentialChange;
};

// The identifier's dot-separated numbers as the bytes of a parameter record: the count, then
// each number's low byte.
void appendIdentifier(std::vector<uint8_t>& out, std::string_view identifier);

}  // namespace quenda
