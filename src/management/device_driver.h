#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "management/configuration_json.h"
#include "management/management_session.h"
#include "management/management_session_factory.h"

namespace quenda {

class DeviceTable;

// The row of DEVICE in the table (a MAC address in any letter case, an IP address or a device
// name), or -1.
int findDeviceInTable(const DeviceTable& table, const std::string& device);

// One device of a device table managed one operation at a time, the way the window does it:
// the device is selected (which checks its credentials), its configuration read with a full
// get before anything else, and every operation waited for (the event loop runs meanwhile, so
// a window stays live) until it and whatever it led to have ended. The command line and the
// window's fleet commands drive their devices through it.
class DeviceDriver {
public:
    DeviceDriver(ManagementParts parts, EngineTimings timings);
    virtual ~DeviceDriver() = default;
    DeviceDriver(const DeviceDriver&) = delete;
    DeviceDriver& operator=(const DeviceDriver&) = delete;

    // Finds DEVICE (a MAC address in any letter case, an IP address or a device name) and
    // selects it. false, with a message, when it is not in the table or the credentials
    // prompt was cancelled.
    bool select(const std::string& device);
    bool isInTable(const std::string& device) const;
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
    // The lines of the rows marked for the next set (what Set sends).
    std::vector<ConfigurationLine> markedConfigurationLines();

    ManagementSession& session() { return *m_session; }
    const DeviceRow* selectedDevice() const;
    Prompter& prompter() { return m_parts.prompter; }

protected:
    // Told when a device has no credentials after its selection, when an operation did not
    // end in time, and when a device refused the reboot after a set. Nothing by default.
    virtual void noCredentials(const std::string& device) { (void)device; }
    virtual void gaveUpWaiting() {}

private:
    // false when the engine did not become idle within its own time-outs and a margin.
    bool waitUntilIdle();

    ManagementParts m_parts;
    std::unique_ptr<ManagementSession> m_session;
    std::map<Operation, OperationOutcome> m_outcomes;
};

}  // namespace quenda
