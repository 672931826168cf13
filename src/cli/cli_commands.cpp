#include <array>

#include "cli/cli_command.h"
#include "cli/inventory_commands.h"

namespace quenda {

// Each subsystem's commands are listed here, in the order --help shows them.
std::span<const CliCommand> cliCommands()
{
    static const std::array<CliCommand, 1> commands{{
        {"list", "", "the device table: one line per device, columns 0 to 8 separated by tabs", runListCommand},
    }};
    return commands;
}

}  // namespace quenda
