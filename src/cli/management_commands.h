#pragma once

#include <span>
#include <string>

namespace quenda {

struct CliContext;

// quenda get DEVICE [--class N [--port P]]
int runGetCommand(CliContext& context, std::span<const std::string> arguments);
// quenda set DEVICE ID=VALUE... [--yes] [--reboot]
int runSetCommand(CliContext& context, std::span<const std::string> arguments);
// quenda save DEVICE FILE
int runSaveCommand(CliContext& context, std::span<const std::string> arguments);
// quenda load DEVICE FILE [--yes]: the file's values, then Set
int runLoadCommand(CliContext& context, std::span<const std::string> arguments);
// quenda reboot DEVICE [--yes]
int runRebootCommand(CliContext& context, std::span<const std::string> arguments);

}  // namespace quenda
