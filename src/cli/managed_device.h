#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <memory>

#include "management/configuration_json.h"
#include "management/management_session.h"

namespace quenda {

struct CliContext;
class DeviceTable;

// The row of DEVICE in the table (a MAC address in any letter case, an IP address or a device
// name), or -1.
int findDeviceInTable(const DeviceTable& table, const std::string& device);

// The row of DEVICE in the console's device table: a MAC address in any letter case, an IP
// address or a device name. -1, with a message, when it is not there.
int findDeviceRow(CliContext& context, const std::string& device);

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
    // Starts an operation and waits until it and every operation it led to (follow-up parts,
    // the reboot after a set) have ended; false when nothing was sent or the wait gave up.
    bool run(Operation operation, int argument = 0);
    // How the last operation of this type in the last run() ended.
    std::optional<OperationOutcome> outcomeOf(Operation operation) const;
    // The full get of a supported device: true when the device answered it with values.
    bool readConfiguration();
    bool lastGetSucceeded() const;
    // The configuration lines of the rows shown, in list order.
    std::vector<ConfigurationLine> configurationLines();
    // Tab-separated configuration lines of the rows shown: identifier, class, parameter, value.
    void printConfiguration();
    // The lines of the rows marked for the next set (what Set sends).
    std::vector<ConfigurationLine> markedConfigurationLines();
    void printLines(const std::vector<ConfigurationLine>& lines);

    ManagementSession& session() { return *m_session; }

    // Engine periods, shortened by QUENDA_TIMER_SCALE_PERCENT (tests and demos only); an
    // operation ends as soon as its answer is handled.
    static EngineTimings timingsFromEnvironment();

private:
    // false when the engine did not become idle within its own time-outs and a margin.
    bool waitUntilIdle();

    CliContext& m_context;
    std::unique_ptr<ManagementSession> m_session;
    std::map<Operation, OperationOutcome> m_outcomes;
};

}  // namespace quenda
