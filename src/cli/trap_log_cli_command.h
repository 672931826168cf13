#pragma once

#include <span>
#include <string>

namespace quenda {

struct CliContext;

// quenda trap-log [DEVICE|others|all] [--date YYYY-MM-DD] [--dates] [--find TEXT] [--delete] [--yes]
int runTrapLogCommand(CliContext& context, std::span<const std::string> arguments);

}  // namespace quenda
