#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_command.h"

namespace quenda {

// The bash completion script and the manual page of the `quenda` program, made from the
// same table of usage texts as its --help, so the three never disagree.

// The options a command's usage text names ("--class", "--json", ...), in order, each once.
std::vector<std::string> usageOptions(std::string_view usage);
std::string bashCompletionScript(std::span<const CliCommand> commands);
std::string manPage(std::span<const CliCommand> commands, std::string_view version);

}  // namespace quenda
