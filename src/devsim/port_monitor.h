#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "devsim/device_runtime.h"
#include "devsim/parameter_store.h"
#include "devsim/virtual_device.h"

namespace quenda::devsim {

// The device's view of its serial ports for the monitor answers: the column names of the
// port list, and one text per column for a port. Host mode, TCP port and baud rate come
// from the port's own parameters; the state, connections and byte counters from the
// port's live traffic.
class PortMonitor final {
public:
    PortMonitor(const ParameterStore& store, int fallbackPortCount, const std::map<int, SerialPortTraffic>& traffic);

    // The port count of a device without parameters, from its product id.
    static int fallbackPortCount(const VirtualDevice& device);

    int portCount() const;
    static const std::vector<std::string>& columnNames();
    // The texts of port (1..portCount).
    std::vector<std::string> statusTexts(int port) const;
    // The port's host mode text and TCP port number text as its parameters hold them.
    std::string hostMode(int port) const;
    std::string tcpPortText(int port) const;

private:
    std::string parameterText(std::string_view label, int port, std::string fallback) const;

    const ParameterStore& m_store;
    int m_fallbackPortCount;
    const std::map<int, SerialPortTraffic>& m_traffic;
};

}  // namespace quenda::devsim
