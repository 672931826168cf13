#include "devsim/port_monitor.h"

namespace quenda::devsim {

PortMonitor::PortMonitor(const ParameterStore& store, int fallbackPortCount)
    : m_store(store), m_fallbackPortCount(fallbackPortCount)
{
}

int PortMonitor::portCount() const
{
    const int fromTable = m_store.hasTable() ? m_store.table().portCount() : 0;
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

std::vector<std::string> PortMonitor::statusTexts(int port, uint32_t poll) const
{
    const std::string hostMode = parameterText("Host Mode", port, "TCP");
    const bool open = hostMode != "Disabled";
    // Ports take turns at being connected, changing every few polls.
    const bool connected = open && ((poll / 4 + static_cast<uint32_t>(port)) % 2 == 0);
    const uint64_t traffic = open ? (static_cast<uint64_t>(poll) + 1) * (97u * static_cast<uint64_t>(port) + 31) : 0;
    return {open ? (connected ? "Connected" : "Listening") : "Closed",
            hostMode,
            parameterText("Local TCP Port", port, std::to_string(4000 + port)),
            parameterText("Baud Rate", port, "9600"),
            connected ? "1" : "0",
            std::to_string(traffic * 3),
            std::to_string(traffic * 2)};
}

}  // namespace quenda::devsim
