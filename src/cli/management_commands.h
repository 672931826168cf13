#pragma once

#include <span>
#include <string>
#include <string_view>

#include "config/configuration_file_operations.h"

namespace quenda {

struct CliContext;
class ManagedDevice;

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

// The result as the summary of `quenda load FILE.CNF DEVICE...` names it.
std::string_view deviceWriteResultText(DeviceWriteResult result);

// Selects the device, reads its configuration, applies the saved configuration (the text of a
// .CNF file) as Load does and writes the rows it changed with Set, then the reboot when the
// question after the set is answered so. The configuration lines are printed after the set
// when printRows.
DeviceWriteResult loadConfigurationInto(CliContext& context, ManagedDevice& device, const std::string& deviceName,
                                        const std::string& savedText, LoadScope scope, bool printRows);
// The .CNF file named on the command line: relative to where the program was started, ".CNF"
// added when the name has no ".".
std::string configurationFilePath(const CliContext& context, const std::string& file);

// quenda get DEVICE [--class N [--port P]]
int runGetCommand(CliContext& context, std::span<const std::string> arguments);
// quenda set DEVICE ID=VALUE... [--yes] [--reboot]
int runSetCommand(CliContext& context, std::span<const std::string> arguments);
// quenda save DEVICE FILE
int runSaveCommand(CliContext& context, std::span<const std::string> arguments);
// quenda load DEVICE FILE [--yes]: the file's values, then Set; quenda load FILE.CNF DEVICE...:
// the same for every device
int runLoadCommand(CliContext& context, std::span<const std::string> arguments);
// quenda reboot DEVICE [--yes]
int runRebootCommand(CliContext& context, std::span<const std::string> arguments);

}  // namespace quenda
