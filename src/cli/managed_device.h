#pragma once

#include <string>
#include <vector>

#include "management/configuration_json.h"
#include "management/device_driver.h"

namespace quenda {

struct CliContext;
class DeviceTable;

// The row of DEVICE in the console's device table: a MAC address in any letter case, an IP
// address or a device name. -1, with a message, when it is not there.
int findDeviceRow(CliContext& context, const std::string& device);

// A device of the device table managed from the command line: the device table is read
// first, failure notices and the driver's notes go to stderr, configuration lines to stdout.
class ManagedDevice final : public DeviceDriver {
public:
    explicit ManagedDevice(CliContext& context, EngineTimings timings = timingsFromEnvironment());

    // Tab-separated configuration lines of the rows shown: identifier, class, parameter, value.
    void printConfiguration();
    void printLines(const std::vector<ConfigurationLine>& lines);

    // Engine periods, shortened by QUENDA_TIMER_SCALE_PERCENT (tests and demos only); an
    // operation ends as soon as its answer is handled.
    static EngineTimings timingsFromEnvironment();

protected:
    void noCredentials(const std::string& device) override;
    void gaveUpWaiting() override;

private:
    CliContext& m_context;
};

}  // namespace quenda
