#include <array>

#include "cli/cli_command.h"

namespace quenda {

// Each subsystem's commands are listed here, in the order --help shows them.
std::span<const CliCommand> cliCommands()
{
    static const std::array<CliCommand, 0> commands{};
    return commands;
}

}  // namespace quenda
