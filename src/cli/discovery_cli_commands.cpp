/*
 * Runs the probe and quick commands. Each one parses its options, checks its arguments, opens the
 * device table and hands a DeviceTableSink over that table to the discovery command through
 * runDiscovery. runDiscovery builds the discovery context from the CLI context. With --json it
 * collects each found device row and, once the command ends, prints them all as one document.
 */
#include "cli/discovery_cli_commands.h"

#include <array>
#include <ostream>
#include <vector>
#include <string_view>

#include "cli/cli_command.h"
#include "inventory/device_json.h"
#include "cli/inventory_commands.h"
#include "cli/stderr_prompter.h"
#include "common/console_state.h"
#include "inventory/device_table.h"
#include "discovery/device_table_sink.h"
#include "discovery/discovery_commands.h"
#include "discovery/probe_rows.h"

namespace quenda {

namespace {

constexpr std::array<std::string_view, 2> kDiscoveryFlags{"--add", "--json"};

DiscoveryCommandContext discoveryContext(CliContext& context)
{
    StateFlag& probeRunning = context.state.probeRunning;
    // The lambda holds a reference into the shared console state, so the program's probe-running
    // flag follows the discovery command while it runs.
    return {context.prompter, [&probeRunning](bool running) { probeRunning.set(running); }, context.out,
            context.err, ProbeTimings{}, context.errIsTerminal, &context.progressErr, {}};
}

}  // namespace

int runDiscovery(CliContext& context, bool json, const std::function<int(DiscoveryCommandContext&)>& command)
{
    DiscoveryCommandContext discovery = discoveryContext(context);
    std::vector<DeviceRow> found;
    if (json)
        discovery.deviceFound = [&found](const DeviceRow& row) { found.push_back(row); };
    const int status = command(discovery);
    if (json) {
        // The document is written even when the command fails or finds nothing.
        context.out << devicesJsonDocument(found).toStdString();
        context.out.flush();
    }
    // Any nonzero status from the discovery command becomes exit status 1.
    return status == 0 ? kExitDone : kExitFailed;
}

int runProbeCliCommand(CliContext& context, std::span<const std::string> arguments)
{
    static constexpr std::array<std::string_view, 1> kProbeValues{"--interface"};
    const CliArguments parsed(arguments, kProbeValues, kDiscoveryFlags);
    if (!parsed.positional().empty())
        throw CliUsageError{"probe takes no address (use quick IP)"};
    const std::vector<std::string> interfaces = parsed.values("--interface");
    // "--interface=" passes parsing as an empty value, so it is rejected here.
    for (const std::string& name : interfaces)
        if (name.empty())
            throw CliUsageError{"--interface needs an interface name"};
    openDeviceTable(context);
    DeviceTableSink table(context.devices);
    return runDiscovery(context, parsed.has("--json"), [&](DiscoveryCommandContext& discovery) {
        return runProbeCommand(discovery, table, parsed.has("--add"), interfaces);
    });
}

int runQuickCliCommand(CliContext& context, std::span<const std::string> arguments)
{
    const CliArguments parsed(arguments, {}, kDiscoveryFlags);
    if (parsed.positional().size() != 1)
        throw CliUsageError{"quick needs one IP address"};
    const std::string& address = parsed.positional().front();
    // The address is checked before the device table is opened, so a bad address exits with a
    // usage error and touches nothing.
    if (!ipv4Octets(address))
        throw CliUsageError{"not an IPv4 address: " + address};
    openDeviceTable(context);
    DeviceTableSink table(context.devices);
    return runDiscovery(context, parsed.has("--json"), [&](DiscoveryCommandContext& discovery) {
        return runQuickCommand(discovery, table, address, parsed.has("--add"));
    });
}

}  // namespace quenda
