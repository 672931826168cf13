#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/configuration_file_operations.h"
#include "management/configuration_json.h"

namespace quenda {

class DeviceDriver;

// How writing a configuration into one device ended.
enum class DeviceWriteResult {
    Written,      // the set was answered (and the reboot, when one was asked for)
    Refused,      // the device refused the credentials, or none were given
    TimedOut,     // the device did not answer in time
    NotMatching,  // the saved configuration is for another product or firmware version
    NotFound,     // no such device in the device table
    Cancelled,    // a confirmation was answered Cancel/No
    Failed,       // anything else: an unsupported model, a missing definition file
};

// The result as the summary of a fleet load names it.
std::string_view deviceWriteResultText(DeviceWriteResult result);

// Writes the rows marked in the list and reboots when the question is answered so.
// refusedReboot is told when the device refused the reboot request after the set.
DeviceWriteResult writeMarkedRows(DeviceDriver& device, const std::function<void()>& refusedReboot = {});

// A saved configuration: the text of a .CNF file, and the file's name (for the device history).
struct SavedConfigurationFile {
    std::string text;
    std::string fileName;
};

// Selects the device, reads its configuration, applies the saved configuration as Load does and writes the rows it changed with Set, then the reboot when the
// question after the set is answered so. sent, when given, receives the lines of the rows the
// set was to write.
DeviceWriteResult loadConfigurationInto(DeviceDriver& device, const std::string& deviceName,
                                        const SavedConfigurationFile& saved, LoadScope scope,
                                        std::vector<ConfigurationLine>* sent = nullptr,
                                        const std::function<void()>& refusedReboot = {});

// What a fleet load tells as it goes.
struct FleetLoadHooks {
    // Before each device (the command line offers the given credentials again).
    std::function<void(const std::string& device)> beforeDevice;
    // After each device: its place (from 1), the count, the device and how it ended.
    std::function<void(size_t done, size_t count, const std::string& device, DeviceWriteResult result)> deviceDone;
    // Asked before each device; true stops the load (the devices left are not in the result).
    std::function<bool()> stopRequested;
    std::function<void()> refusedReboot;
};

// One saved configuration into several devices in turn, each as loadConfigurationInto() does
// with each device keeping its own name and IP address, past any device that fails.
std::vector<std::pair<std::string, DeviceWriteResult>> loadIntoFleet(DeviceDriver& device,
                                                                     const std::vector<std::string>& devices,
                                                                     const SavedConfigurationFile& saved,
                                                                     const FleetLoadHooks& hooks = {});
// Selects the device, reads its configuration (as the Reboot command needs a device whose values
// were read) and reboots it. Written stands for rebooted.
DeviceWriteResult rebootDevice(DeviceDriver& device, const std::string& deviceName);

bool allWritten(const std::vector<std::pair<std::string, DeviceWriteResult>>& results);

}  // namespace quenda
