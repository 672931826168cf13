#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "config/configuration_file_operations.h"
#include "management/configuration_load.h"

namespace quenda {

struct CliContext;

// Tells on stderr that the device refused the reboot request after a set.
std::function<void()> refusedRebootNote(CliContext& context);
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
// quenda reboot DEVICE [--yes] [--wait]
int runRebootCommand(CliContext& context, std::span<const std::string> arguments);

}  // namespace quenda
