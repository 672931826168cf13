#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devsim/parameter_store.h"

namespace quenda::devsim {

// The device's view of its serial ports for the monitor answers: the column names of the
// port list, and one text per column for a port. Host mode, TCP port and baud rate come
// from the port's own parameters; the byte counters grow with every status poll.
class PortMonitor final {
public:
    PortMonitor(const ParameterStore& store, int fallbackPortCount);

    int portCount() const;
    static const std::vector<std::string>& columnNames();
    // The texts of port (1..portCount) at the poll count.
    std::vector<std::string> statusTexts(int port, uint32_t poll) const;

private:
    std::string parameterText(std::string_view label, int port, std::string fallback) const;

    const ParameterStore& m_store;
    int m_fallbackPortCount;
};

}  // namespace quenda::devsim
