#include <array>

#include "cli/cli_command.h"
#include "cli/diagnosis_commands.h"
#include "cli/discovery_cli_commands.h"
#include "cli/inventory_commands.h"
#include "cli/management_commands.h"

namespace quenda {

// Each subsystem's commands are listed here, in the order --help shows them.
std::span<const CliCommand> cliCommands()
{
    static const std::array<CliCommand, 9> commands{{
        {"probe", "[--add]", "broadcast probe, 5-s window; one line per device; --add adds them to the table",
         runProbeCliCommand},
        {"quick", "IP [--add]", "probe one address; its device line; --add adds it to the table", runQuickCliCommand},
        {"list", "", "the device table: one line per device, columns 0 to 8 separated by tabs", runListCommand},
        {"get", "DEVICE [--class N [--port P]] [--user U --password P]",
         "read the device's configuration; one line per row: identifier, class, parameter, value", runGetCommand},
        {"set", "DEVICE ID=VALUE... [--user U --password P] [--yes] [--reboot]",
         "change parameters and write them to the device (--yes confirms, --reboot reboots after)", runSetCommand},
        {"reboot", "DEVICE [--yes]", "reboot the device (--yes confirms)", runRebootCommand},
        {"save", "DEVICE FILE", "save the device's configuration to a .CNF file", runSaveCommand},
        {"load", "DEVICE FILE [--yes] [--reboot]",
         "load a .CNF file of the same product and firmware and write its values to the device", runLoadCommand},
        {"diagnose", "DEVICE PORT [--equipment Device|LoopBack|None] [--data HEX] --host-mode TEXT --tcp-port N",
         "ping the device, connect to the port's TCP port and test the serial side; one line per stage", runDiagnoseCommand},
    }};
    return commands;
}

}  // namespace quenda
