#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/management_session.h"

namespace quenda {

struct CliContext;
class DeviceTable;

// The row of DEVICE (a MAC address in any letter case, an IP address or a device name), or -1.
int findDevice(const DeviceTable& table, const std::string& device);

// A device of the device table managed from the command line, the way the window does it:
// the device table is read, the device selected (which checks its credentials), and its
// configuration read with a full get before anything else.
class ManagedDevice final {
public:
    explicit ManagedDevice(CliContext& context, EngineTimings timings = timingsFromEnvironment());

    // Finds DEVICE (a MAC address in any letter case, an IP address or a device name) and
    // selects it. false, with a message, when it is not in the table or the credentials
    // prompt was cancelled.
    bool select(const std::string& device);
    // Starts an operation and waits until it and its follow-ups have ended; false when
    // nothing was sent.
    bool run(Operation operation, int argument = 0);
    // The full get: true when the device answered it.
    bool readConfiguration();
    bool lastGetSucceeded() const;
    // Tab-separated configuration lines of the rows shown: identifier, class, parameter, value.
    void printConfiguration();

    ManagementSession& session() { return m_session; }

    // Engine periods, shortened by QUENDA_TIMER_SCALE_PERCENT (tests and demos only).
    static EngineTimings timingsFromEnvironment();

private:
    void waitUntilIdle();

    CliContext& m_context;
    ManagementSession m_session;
};

}  // namespace quenda
