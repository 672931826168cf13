#pragma once

#include <span>
#include <string>

namespace quenda {

struct CliContext;

// quenda probe [--add]: the broadcast probe; one device line per device found (status
// "STATUS_EMPTY_ID" for a device not in the table); --add adds them all to the table.
int runProbeCliCommand(CliContext& context, std::span<const std::string> arguments);
// quenda quick IP [--add]: the probe of one address; its device line; --add adds it.
int runQuickCliCommand(CliContext& context, std::span<const std::string> arguments);

}  // namespace quenda
