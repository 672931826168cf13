#pragma once

#include <span>
#include <string_view>

#include "common/byte_order.h"
#include "protocol/engine_operation.h"

namespace quenda {

class ConfigurationListModel;
class GetRecordReader;
class ManagementHost;
class ParameterModel;
class Prompter;
struct ChecksumCheck;
struct EngineTimings;

// Reads the configuration of the selected device (argument 0), of one class filter entry or of
// one port into the configuration list, in as many parts as the request had to be cut into.
// Answered when an answer was handled and the completion period passed; a time-out marks the
// row by whether credentials are stored and leaves the list stale.
class GetOperation final : public EngineOperation {
    Q_OBJECT

public:
    // valuesRead: counts the values decoded.
    GetOperation(ManagementHost& host, OperationBuilder& builder, ParameterModel& parameters,
                 ConfigurationListModel& list, Prompter& prompter, int argument, bool portMode, int& valuesRead,
                 const EngineTimings& timings, QObject* parent = nullptr);

    void handleAnswer(const ManagementResponse& response) override;

private:
    int start() override;
    void expired() override;
    // 1 when the part went out or a message was shown, 0 when nothing was sent.
    int sendPart(bool followUp);
    void handleGet(const ManagementResponse& response);
    // false when a record names a parameter the model does not know: the datagram ends there.
    bool readRecords(GetRecordReader& reader);
    void decodeIntoRow(int row, std::span<const uint8_t> bytes);

    ManagementHost& m_host;
    OperationBuilder& m_builder;
    ParameterModel& m_parameters;
    ConfigurationListModel& m_list;
    Prompter& m_prompter;
    int m_argument;
    bool m_portMode;
    int& m_valuesRead;
    ByteOrder m_byteOrder = ByteOrder::Little;
    int m_resumeRow = 0;
    int m_recordsOutstanding = 0;
};

// Writes the rows marked in the configuration list after "Set Confirm", in parts when the
// request had to be cut, then asks whether to reboot now (rebootRequested() when so).
class SetOperation final : public EngineOperation {
    Q_OBJECT

public:
    static constexpr std::string_view kSetQuestion = "You are to update parameter values !\nDo you want to continue ?";
    static constexpr std::string_view kRebootAfterSetQuestion =
        "Parameter values updated !\nYou have to reboot device(s) to apply changes.\nDo you want to reboot device(s) now?";

    SetOperation(ManagementHost& host, OperationBuilder& builder, ConfigurationListModel& list, Prompter& prompter,
                 const EngineTimings& timings, QObject* parent = nullptr);

    void handleAnswer(const ManagementResponse& response) override;

signals:
    void rebootRequested();
    // The question after the set was answered Cancel.
    void rebootDeclined();

private:
    int start() override { return sendPart(); }
    void expired() override;
    int sendPart();

    ManagementHost& m_host;
    OperationBuilder& m_builder;
    ConfigurationListModel& m_list;
    Prompter& m_prompter;
    int m_resumeRow = 0;
};

// Reboots the selected device after "Reboot Confirm".
class RebootOperation final : public EngineOperation {
    Q_OBJECT

public:
    static constexpr std::string_view kRebootQuestion =
        "You are to reboot the device !\nIt makes device sleep somewhile.\nDo you want to reboot device(s) now?";

    RebootOperation(ManagementHost& host, OperationBuilder& builder, Prompter& prompter, const EngineTimings& timings,
                    QObject* parent = nullptr);

    void handleAnswer(const ManagementResponse& response) override;

private:
    int start() override;
    void expired() override;

    ManagementHost& m_host;
    OperationBuilder& m_builder;
    Prompter& m_prompter;
};

// The checksum error message get and set answers show (their values are applied anyway).
void showChecksumError(Prompter& prompter, const ChecksumCheck& checksum);

}  // namespace quenda
