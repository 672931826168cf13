#include <array>

#include "cli/cli_command.h"
#include "cli/discovery_cli_commands.h"
#include "cli/inventory_commands.h"

namespace quenda {

// Each subsystem's commands are listed here, in the order --help shows them.
std::span<const CliCommand> cliCommands()
{
    static const std::array<CliCommand, 3> commands{{
        {"probe", "[--add]", "broadcast probe, 5-s window; one line per device; --add adds them to the table",
         runProbeCliCommand},
        {"quick", "IP [--add]", "probe one address; its device line; --add adds it to the table", runQuickCliCommand},
        {"list", "", "the device table: one line per device, columns 0 to 8 separated by tabs", runListCommand},
    }};
    return commands;
}

}  // namespace quenda
