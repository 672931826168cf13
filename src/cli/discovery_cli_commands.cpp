#include "cli/discovery_cli_commands.h"

#include <array>
#include <string_view>

#include "app/console.h"
#include "cli/cli_command.h"
#include "cli/inventory_commands.h"
#include "cli/stderr_prompter.h"
#include "inventory/device_table_sink.h"
#include "inventory/discovery_commands.h"
#include "inventory/probe_rows.h"

namespace quenda {

namespace {

constexpr std::array<std::string_view, 1> kAddFlag{"--add"};

DiscoveryCommandContext discoveryContext(CliContext& context)
{
    Console& console = context.console;
    return {context.prompter, [&console](bool running) { console.setProbeRunning(running); }, context.out,
            context.err, ProbeTimings{}, context.errIsTerminal, &context.progressErr};
}

}  // namespace

int runProbeCliCommand(CliContext& context, std::span<const std::string> arguments)
{
    const CliArguments parsed(arguments, {}, kAddFlag);
    if (!parsed.positional().empty())
        throw CliUsageError{"probe takes no address (use quick IP)"};
    openDeviceTable(context);
    DeviceTableSink table(context.console.devices());
    DiscoveryCommandContext discovery = discoveryContext(context);
    return runProbeCommand(discovery, table, parsed.has("--add")) == 0 ? kExitDone : kExitFailed;
}

int runQuickCliCommand(CliContext& context, std::span<const std::string> arguments)
{
    const CliArguments parsed(arguments, {}, kAddFlag);
    if (parsed.positional().size() != 1)
        throw CliUsageError{"quick needs one IP address"};
    const std::string& address = parsed.positional().front();
    if (!ipv4Octets(address))
        throw CliUsageError{"not an IPv4 address: " + address};
    openDeviceTable(context);
    DeviceTableSink table(context.console.devices());
    DiscoveryCommandContext discovery = discoveryContext(context);
    return runQuickCommand(discovery, table, address, parsed.has("--add")) == 0 ? kExitDone : kExitFailed;
}

}  // namespace quenda
