/*
 * Answers a device's port monitor queries: how many ports it has, the fixed column names, and one
 * row of texts per port. Host mode, TCP port and baud rate are looked up by label and port in the
 * store's table. When the store has no table or no matching row, they fall back to fixed defaults.
 * The state and counter columns come from the traffic map, which is held by reference, so that map
 * must outlive the monitor.
 */
#include "devsim/port_monitor.h"

#include <cstdio>

#include "common/device_row.h"

namespace quenda::devsim {

PortMonitor::PortMonitor(const ParameterStore& store, int fallbackPortCount,
                         const std::map<int, SerialPortTraffic>& traffic)
    : m_store(store), m_fallbackPortCount(fallbackPortCount), m_traffic(traffic)
{
}

int PortMonitor::fallbackPortCount(const VirtualDevice& device)
{
    char id[8];
    // The product id is looked up as at least two decimal digits, so id 7 is looked up as "07".
    std::snprintf(id, sizeof id, "%02d", device.productId);
    const std::string count = portCountForProductId(id);
    // An unknown product id gives empty text and counts as one port.
    return count.empty() ? 1 : std::stoi(count);
}

int PortMonitor::portCount() const
{
    const int fromTable = m_store.hasTable() ? m_store.table().portCount() : 0;
    // When there is no table, or the table's count is 0 or below, the count given at construction
    // is used.
    return fromTable > 0 ? fromTable : m_fallbackPortCount;
}

const std::vector<std::string>& PortMonitor::columnNames()
{
    // Column 1 is the port's state; the console's diagnosis reads the host mode from column 2
    // and the TCP port from column 3.
    static const std::vector<std::string> kNames{"Status", "Host Mode", "TCP Port", "Baud Rate",
                                                 "Connections", "Tx Bytes", "Rx Bytes"};
    return kNames;
}

std::string PortMonitor::parameterText(std::string_view label, int port, std::string fallback) const
{
    if (!m_store.hasTable())
        return fallback;
    const auto row = m_store.table().findByLabel(label, port);
    return row ? m_store.text(*row) : fallback;
}

std::string PortMonitor::hostMode(int port) const
{
    return parameterText("Host Mode", port, "TCP");
}

std::string PortMonitor::tcpPortText(int port) const
{
    // When no parameter row exists, the TCP port is 4000 plus the port number, so port 3 uses
    // 4003.
    return parameterText("Local TCP Port", port, std::to_string(4000 + port));
}

std::vector<std::string> PortMonitor::statusTexts(int port) const
{
    const auto found = m_traffic.find(port);
    const SerialPortTraffic traffic = found == m_traffic.end() ? SerialPortTraffic{} : found->second;
    // Any connection outranks listening: a listening port with 2 clients reads "Connected". A port
    // with no traffic entry reads "Closed".
    const char* state = traffic.connections > 0 ? "Connected" : traffic.listening ? "Listening" : "Closed";
    return {state,
            hostMode(port),
            tcpPortText(port),
            parameterText("Baud Rate", port, "9600"),
            std::to_string(traffic.connections),
            std::to_string(traffic.txBytes),
            std::to_string(traffic.rxBytes)};
}

}  // namespace quenda::devsim
