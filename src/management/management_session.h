#pragma once

#include <QObject>

#include <functional>
#include <optional>

#include "common/console_state.h"
#include "common/prompter.h"
#include "common/working_directory.h"
#include "config/configuration_list_model.h"
#include "config/parameter_model.h"
#include "config/request_builder.h"
#include "management/management_host.h"
#include "management/management_operations.h"
#include "monitor/monitor_table_model.h"
#include "protocol/local_network.h"
#include "protocol/management_socket.h"
#include "protocol/request_engine.h"

namespace quenda {

class CredentialSlotTable;
class DeviceList;
class DeviceTable;

// What a management session works on.
struct ManagementContext {
    DeviceTable& devices;
    CredentialSlotTable& credentialSlots;
    // Its credential store and its credentials check.
    DeviceList& deviceList;
    Prompter& prompter;
    WorkingDirectory workingDirectory;
    // The settings' monitoring interval, read each time a cycle is scheduled.
    std::function<int()> monitorIntervalSeconds;
    // The shared flags it reads and changes: busy, probe running, stale, lower pane.
    ConsoleState& state;
};

// Managing the selected device: the parameter model and configuration list, the request
// builder, the management socket, the request engine and the operations run on it, and the
// monitor table. The window and the command line drive it through requestOperation() and
// watch the engine's signals.
class ManagementSession final : public QObject,
                                private RequestEngineHost,
                                private ManagementHost,
                                private OperationBuilder {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ManagementSession)

public:
    ManagementSession(ManagementContext context, EngineTimings timings = {},
                      TransactionIdSource transactionIds = nextProcessTransactionId, QObject* parent = nullptr);
    ~ManagementSession() override;

    ParameterModel& parameters() { return m_parameters; }
    ConfigurationListModel& configurationList() { return m_list; }
    RequestBuilder& builder() { return m_builder; }
    RequestEngine& engine() { return m_engine; }
    ManagementOperations& operations() { return m_operations; }
    MonitorTableModel& monitorTable() { return m_monitorTable; }
    ManagementSocket& socket() { return m_socket; }

    // Starts an operation for the selected device (see ManagementOperations::start).
    int requestOperation(Operation operation, int argument = 0);
    void stopMonitoring() { m_operations.stopMonitoring(); }
    void setPortMode(bool on) { m_operations.setPortMode(on); }
    // Configuration values decoded from get answers in this session.
    int valuesRead() const { return m_operations.valuesRead(); }
    // Acts on one datagram that arrived on the management socket from sender.
    void handleDatagram(const QByteArray& datagram, const QHostAddress& sender, int interfaceIndex = 0);

    // The pause between two poll cycles: the settings' monitoring interval.
    qint64 monitorIntervalMilliseconds() const { return m_operations.pacing().intervalMilliseconds(); }

    bool isFailureNoticeShown() const { return m_failureNoticeShown; }
    void setMonitorSelectedRow(int row) override { m_monitorSelectedRow = row; }
    int monitorSelectedRow() const override { return m_monitorSelectedRow; }

signals:
    void failureNoticeRequested(const QString& name, const QString& ip);
    void failureNoticeClosed();
    void diagnosisCloseRequested();
    // A refusal was answered with new credentials while the monitor was shown: the lower pane
    // goes back to the configuration view (which then refreshes).
    void configurationViewRequested();
    // The monitor's selected port row should be selected again.
    void monitorSelectionRestored(int row);

private:
    // RequestEngineHost and ManagementHost
    const DeviceRow* selectedDevice() const override;
    void setBusy(bool busy) override;
    bool isSameSubnet(const std::string& ip) const override;
    ByteOrder answerByteOrder(bool monitorClass) const override;
    int credentialSlotOf(const std::array<uint8_t, 2>& transactionId) const override;
    void rememberAcceptedCredentials(const ManagementResponse& response, int slot) override;
    void setSelectedPortCount(int ports) override;
    bool isProbeRunning() const override;
    void setMonitorStale(bool stale) override;
    void showFailureNotice() override;
    void closeFailureNotice() override;
    int monitorIntervalSeconds() const override;
    void restoreMonitorSelection(int row) override { emit monitorSelectionRestored(row); }
    void setSelectedStatus(std::string_view status) override;
    bool hasStoredCredentials(const std::string& upperCaseMac) const override;
    void setConfigurationStale(bool stale) override;
    void closeDiagnosis() override { emit diagnosisCloseRequested(); }
    CredentialSlot& selectedCredentials() override;
    CredentialStore& credentialStore() override;
    void setAuthenticationFailed(bool failed) override;
    bool checkCredentials() override;
    bool isMonitorShown() const override { return m_context.state.lowerPane.isMonitorShown(); }
    void requestConfigurationView() override { emit configurationViewRequested(); }

    // OperationBuilder
    std::optional<PartRequest> buildGet(int argument, int resumeRow, bool portMode) override;
    std::optional<PartRequest> buildSet() override;
    std::optional<RequestBytes> buildReboot() override;
    std::optional<RequestBytes> buildPortList() override;
    std::optional<RequestBytes> buildPortStatus(const std::string& port) override;
    CredentialChange& credentialChange() override { return m_builder.credentialChange(); }

    ManagementContext m_context;
    ParameterModel m_parameters;
    ConfigurationListModel m_list;
    RequestBuilder m_builder;
    ManagementSocket m_socket;
    LocalNetwork m_localNetwork;
    RequestEngine m_engine;
    MonitorTableModel m_monitorTable;
    ManagementOperations m_operations;
    bool m_failureNoticeShown = false;
    int m_monitorSelectedRow = -1;
};

}  // namespace quenda
