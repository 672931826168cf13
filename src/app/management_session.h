#pragma once

#include <QObject>

#include <memory>
#include <optional>

#include "config/configuration_list_model.h"
#include "config/parameter_model.h"
#include "config/request_builder.h"
#include "monitor/monitor_table_model.h"
#include "protocol/local_network.h"
#include "protocol/management_socket.h"
#include "protocol/operation_builder.h"
#include "protocol/request_engine.h"

namespace quenda {

class Console;
class ResponseHandler;

// Managing the selected device: the parameter model and configuration list, the request
// builders, the management socket, the request engine with its timers, the handling of
// responses and the monitor table. The window and the command line drive it through
// requestOperation() and watch its signals.
class ManagementSession final : public QObject, private RequestEngineHost, private OperationBuilder {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ManagementSession)

public:
    ManagementSession(Console& console, EngineTimings timings = {},
                      TransactionIdSource transactionIds = nextProcessTransactionId, QObject* parent = nullptr);
    ~ManagementSession() override;

    ParameterModel& parameters() { return m_parameters; }
    ConfigurationListModel& configurationList() { return m_list; }
    RequestBuilder& builder() { return m_builder; }
    RequestEngine& engine() { return m_engine; }
    MonitorTableModel& monitorTable() { return m_monitorTable; }
    ManagementSocket& socket() { return m_socket; }

    // Starts an operation for the selected device (see RequestEngine::requestOperation).
    int requestOperation(Operation operation, int argument = 0);
    // Configuration values decoded from get answers in this session.
    int valuesRead() const;
    // Acts on one datagram that arrived on the management socket from sender.
    void handleDatagram(const QByteArray& datagram, const QHostAddress& sender);

    // The pause between two poll cycles: the settings' monitoring interval.
    qint64 monitorIntervalMilliseconds() const
    {
        return static_cast<qint64>(monitorIntervalSeconds()) * m_engine.timings().millisPerIntervalSecond;
    }

    bool isFailureNoticeShown() const { return m_failureNoticeShown; }
    void setMonitorSelectedRow(int row) { m_monitorSelectedRow = row; }
    int monitorSelectedRow() const { return m_monitorSelectedRow; }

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
    // RequestEngineHost
    const DeviceRow* selectedDevice() const override;
    void setSelectedStatus(std::string_view status) override;
    bool hasStoredCredentials(const std::string& upperCaseMac) const override;
    void setBusy(bool busy) override;
    bool isProbeRunning() const override;
    void setConfigurationStale(bool stale) override;
    void setMonitorStale(bool stale) override;
    void showFailureNotice() override;
    void closeFailureNotice() override;
    void closeDiagnosis() override;
    int monitorIntervalSeconds() const override;
    bool isSameSubnet(const std::string& ip) const override;

    // OperationBuilder
    std::optional<RequestBytes> buildGet(int argument) override;
    std::optional<RequestBytes> buildSet() override;
    std::optional<RequestBytes> buildReboot() override;
    std::optional<RequestBytes> buildPortList() override;
    std::optional<RequestBytes> buildPortStatus(const std::string& port) override;

    Console& m_console;
    ParameterModel m_parameters;
    ConfigurationListModel m_list;
    RequestBuilder m_builder;
    ManagementSocket m_socket;
    LocalNetwork m_localNetwork;
    RequestEngine m_engine;
    MonitorTableModel m_monitorTable;
    std::unique_ptr<ResponseHandler> m_responses;
    bool m_failureNoticeShown = false;
    int m_monitorSelectedRow = -1;
};

}  // namespace quenda
