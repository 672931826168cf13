/*
 * Builds the program's command table. Each entry pairs a command name with its usage text, a
 * one-line summary and the function that runs it, and each function is declared in the subsystem
 * header included above. To add a command, include its header and add one entry; where the entry
 * sits in the array decides where it appears in the help listing. The usage and summary strings
 * are plain text: nothing here checks them against the options a run function actually parses or
 * the output it writes, so a change to a command's behaviour needs its text changed by hand.
 */
#include "cli/assign_command.h"
#include "cli/cli_command.h"
#include "cli/diagnosis_commands.h"
#include "cli/diff_command.h"
#include "cli/discovery_cli_commands.h"
#include "cli/history_cli_command.h"
#include "cli/inventory_commands.h"
#include "cli/locate_command.h"
#include "cli/management_commands.h"
#include "cli/memo_cli_command.h"
#include "cli/monitor_cli_command.h"
#include "cli/open_cli_command.h"
#include "cli/serve_cli_command.h"
#include "cli/settings_cli_command.h"
#include "cli/sweep_cli_command.h"
#include "cli/trap_cli_command.h"
#include "cli/trap_log_cli_command.h"

namespace quenda {

// Each subsystem's commands are listed here, in the order --help shows them.
std::span<const CliCommand> cliCommands()
{
    // The array is static, so it is built on the first call and lives until the program ends, and
    // the span returned below never dangles. Each run function converts to the std::function
    // member of CliCommand. Each usage string is what follows the command name, and "..." marks an
    // argument or option that may be repeated. Summaries that name exit statuses or output formats
    // describe what the run function does. The table itself enforces none of it, and nothing here
    // rejects two entries with the same name.
    static const CliCommand commands[] = {
        {"probe", "[--interface NAME]... [--add] [--json]",
         "broadcast probe on every network interface, 5-s window; one line per device, the interface it "
         "answered on last; --interface (repeatable) probes through the interfaces named only; --add adds "
         "them to the table; --json: one JSON document of the devices instead",
         runProbeCliCommand},
        {"quick", "IP [--add] [--json]", "probe one address; its device line; --add adds it to the table; --json: a JSON document instead",
         runQuickCliCommand},
        {"sweep", "RANGE [--add] [--json]",
         "probe every address of a.b.c.d-e.f.g.h or a.b.c.d/n (at most 4096); one line per device as it answers; "
         "--add adds them to the table; --json: one JSON document at the end instead",
         runSweepCliCommand},
        {"list", "[--json | --csv]",
         "the device table: one line per device, columns 0 to 8 separated by tabs; --json: one JSON document; "
         "--csv: CSV with a header row (RFC 4180)",
         runListCommand},
        {"get", "DEVICE [--class N [--port P]] [--user U] [--password-file FILE | --password P] [--json]",
         "read the device's configuration; one line per row: identifier, class, parameter, value; --json: {\"configuration\": "
         "[...]}, one object per row with those fields",
         runGetCommand},
        {"set", "DEVICE ID=VALUE... [--user U] [--password-file FILE | --password P] [--yes] [--reboot]",
         "change parameters and write them to the device (--yes confirms, --reboot reboots after)", runSetCommand},
        {"reboot", "DEVICE [--yes] [--wait]",
         "reboot the device (--yes confirms; --wait: then probe it until it answers again and print \"NAME back "
         "online after N s\" on stderr, exit 1 when it did not come back)",
         runRebootCommand},
        {"assign", "DEVICE IP/PREFIX [--gateway G] [--yes]",
         "give a device (one found by probe, even outside this subnet) a new address: checks it, sets IP mode, "
         "address, netmask and gateway, reboots the device and follows it there; its row in the device list "
         "takes the new address (--yes confirms)",
         runAssignCommand},
        {"save", "DEVICE FILE", "save the device's configuration to a .CNF file", runSaveCommand},
        {"load", "DEVICE FILE [--yes] [--reboot]  |  load FILE.CNF DEVICE... [--yes] [--reboot]",
         "load a .CNF file of the same product and firmware and write its values to the device; when the first "
         "argument ends in \".CNF\" (any letter case) the file goes to each DEVICE in turn, each keeping its own "
         "device name and IP address, progress \"n/N DEVICE RESULT\" on stderr, then a device<TAB>result "
         "summary (written, refused, time-out, not matching, not found, cancelled, failed); exit 1 when any "
         "device was not written",
         runLoadCommand},
        {"diff", "DEVICE (DEVICE2 | FILE.CNF) [--user U] [--password-file FILE | --password P] [--json]",
         "compare the configurations of two devices of the same product and firmware, or of a device and a .CNF "
         "file: one line per differing row, identifier, parameter, left value, right value (settable rows "
         "except the device name and IP address); exit 0 when compared",
         runDiffCommand},
        {"settings", "[NAME=VALUE...]", "the nine settings, NAME<TAB>VALUE; NAME=VALUE changes them as Options' Set does", runSettingsCommand},
        {"memo", "DEVICE [--set TEXT]", "print the device's memo; --set stores TEXT (- reads standard input)", runMemoCommand},
        {"history", "[DEVICE] [--since DATE] [--kind KIND] [--json | --csv]",
         "the recorded history, newest first: one line per event (time UTC, MAC, kind, user, summary), each "
         "changed parameter below it as \"parameter: old -> new\"; DEVICE (or a MAC address of a device no "
         "longer listed) narrows it to one device, --since to events from DATE (YYYY-MM-DD, UTC) on, --kind to "
         "set, load, reboot, address, trap, memo, added, deleted or credentials-cleared; --json: {\"events\": "
         "[...]}; --csv: CSV with a header row",
         runHistoryCommand},
        {"open", "web|telnet|ssh DEVICE [--dry-run]", "start the external tool; --dry-run prints program and arguments", runOpenCommand},
        {"locate", "[--port P] [--for SECONDS] [--json]",
         "run the locating server (port of the settings, or P) for SECONDS or until Ctrl+C; then one line per "
         "reporting device: its 14 columns separated by tabs (--json: {\"locations\": [...]}, "
         "objects named by the column captions); corrected addresses go to the device list",
         runLocateCommand},
        {"traps", "[--count N] [--for SECONDS]",
         "receive traps on the trap port; prints and logs each record; ends after N traps or SECONDS", runTrapsCommand},
        {"trap-log", "[DEVICE|others|all] [--date YYYY-MM-DD] [--dates] [--find TEXT] [--delete] [--yes]",
         "print a daily trap log (default all devices, today UTC); --dates lists the days; --find the records "
         "with TEXT; --delete removes it",
         runTrapLogCommand},
        {"monitor", "DEVICE [--cycles N] [--user U --password P] [--json]",
         "the port list and N poll cycles of the device's serial ports (default 1, 0: until Ctrl+C, the table "
         "after each); then the table: a header line and one line per port, tab-separated (--json, N above 0: "
         "{\"ports\": [...]}, objects named by the column captions)",
         runMonitorCommand},
        {"diagnose", "DEVICE PORT [--equipment Device|LoopBack|None] [--data HEX] [--host-mode TEXT --tcp-port N]",
         "ping the device, connect to the port's TCP port and test the serial side; one line per stage; host "
         "mode and TCP port come from a monitor poll of the device unless given",
         runDiagnoseCommand},
        {"serve", "[--listen ADDRESS:PORT] [--interval S] [--devices FILE] [--allow-writes --token-file F]",
         "poll the device table (or the devices of FILE, written as Registration.txt is, read only) every S "
         "seconds (default 30), run the trap receiver and locating server as the "
         "settings say, and serve Prometheus /metrics and the /api/v1 documents (127.0.0.1:9162 unless told); "
         "ends on SIGTERM",
         runServeCommand},
    };
    // The array converts to a span whose size is taken from the initializer, 21 entries here, so
    // adding or removing an entry needs no count to be kept elsewhere.
    return commands;
}

}  // namespace quenda
