/*
 * Parses the sweep command line, opens the device table and runs the sweep discovery with a sink
 * over that table.
 */
#include "cli/sweep_cli_command.h"

#include <array>
#include <string_view>

#include "cli/cli_command.h"
#include "cli/discovery_cli_commands.h"
#include "cli/inventory_commands.h"
#include "discovery/address_range.h"
#include "inventory/device_table.h"
#include "discovery/device_table_sink.h"
#include "discovery/discovery_commands.h"

namespace quenda {

int runSweepCliCommand(CliContext& context, std::span<const std::string> arguments)
{
    static constexpr std::array<std::string_view, 2> kFlags{"--add", "--json"};
    // No option takes a value here; only the two flags are known.
    const CliArguments parsed(arguments, {}, kFlags);
    if (parsed.positional().size() != 1)
        throw CliUsageError{"sweep needs one address range (a.b.c.d-e.f.g.h or a.b.c.d/n)"};
    // A range that does not parse comes back empty, together with the text that says why, and is
    // reported as a usage error.
    const AddressRangeParse range = parseAddressRange(parsed.positional().front());
    if (!range.range)
        throw CliUsageError{range.error};
    // The table must be open before the sink is made over context.devices and before discovery
    // starts.
    openDeviceTable(context);
    DeviceTableSink table(context.devices);
    return runDiscovery(context, parsed.has("--json"), [&](DiscoveryCommandContext& discovery) {
        // --add is passed through, so the sweep itself decides whether answering devices are added
        // to the table.
        return runSweepCommand(discovery, table, *range.range, parsed.has("--add"));
    });
}

}  // namespace quenda
