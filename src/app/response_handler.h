#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include <QHostAddress>

#include "protocol/management_response.h"

namespace quenda {

class ConfigurationListModel;
class Console;
class MonitorTableModel;
class ParameterModel;
class RequestBuilder;
class RequestEngine;
class GetRecordReader;

// What a response may change besides the objects it is handed directly.
struct ResponseHooks {
    std::function<void()> configurationViewRequested;  // leave the monitor for the configuration view
    std::function<void(int)> monitorSelectionRestored;
    std::function<int()> monitorSelectedRow;
    std::function<void(int)> setMonitorSelectedRow;
};

// Acts on the datagrams that answer the requests in flight: values of get responses go into
// the configuration list, set and reboot results go to the user, a refusal of the
// credentials leads to the password prompt, monitor responses fill the monitor table.
class ResponseHandler final {
public:
    ResponseHandler(Console& console, RequestEngine& engine, RequestBuilder& builder, ParameterModel& parameters,
                    ConfigurationListModel& list, MonitorTableModel& monitor, ResponseHooks hooks);

    // sender: the address the datagram came from.
    void handle(std::span<const uint8_t> datagram, const QHostAddress& sender);
    // Configuration values decoded from get answers so far.
    int valuesRead() const { return m_valuesRead; }

private:
    bool isFromTheDevice(const ManagementResponse& response, const QHostAddress& sender) const;
    void rememberAcceptedCredentials(const ManagementResponse& response, int slot);
    void handleConfiguration(const ManagementResponse& response);
    void handleGet(const ManagementResponse& response);
    // false when a record names a parameter the model does not know: the datagram ends there.
    bool readGetRecords(GetRecordReader& reader);
    void decodeIntoRow(int row, std::span<const uint8_t> bytes);
    void handleSet();
    void handleRefusal();
    void handleReboot();
    void handleMonitor(const ManagementResponse& response);
    void handlePortList(const ManagementResponse& response);
    void handlePortStatus(const ManagementResponse& response);
    void showChecksumError(const ChecksumCheck& checksum);

    Console& m_console;
    RequestEngine& m_engine;
    RequestBuilder& m_builder;
    ParameterModel& m_parameters;
    ConfigurationListModel& m_list;
    MonitorTableModel& m_monitor;
    ResponseHooks m_hooks;
    int m_valuesRead = 0;
};

}  // namespace quenda
