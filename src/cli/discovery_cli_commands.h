#pragma once

#include <functional>
#include <span>
#include <string>

namespace quenda {

struct CliContext;
struct DiscoveryCommandContext;

// Runs a discovery command with the program's context; with json, the devices found are
// printed at the end as one JSON document instead of device lines. The command's exit status.
int runDiscovery(CliContext& context, bool json, const std::function<int(DiscoveryCommandContext&)>& command);

// quenda probe [--add] [--json]: the broadcast probe; one device line per device found (status
// "STATUS_EMPTY_ID" for a device not in the table); --add adds them all to the table.
int runProbeCliCommand(CliContext& context, std::span<const std::string> arguments);
// quenda quick IP [--add] [--json]: the probe of one address; its device line; --add adds it.
int runQuickCliCommand(CliContext& context, std::span<const std::string> arguments);

}  // namespace quenda
