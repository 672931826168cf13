#pragma once

#include <span>
#include <string>

namespace quenda {

struct CliContext;

// quenda history [DEVICE] [--since DATE] [--kind KIND] [--json|--csv]: the recorded events,
// newest first.
int runHistoryCommand(CliContext& context, std::span<const std::string> arguments);

}  // namespace quenda
