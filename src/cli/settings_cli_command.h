#pragma once

#include <span>
#include <string>

namespace quenda {

struct CliContext;

// quenda settings: the nine settings as "NAME<TAB>VALUE" lines; with NAME=VALUE arguments,
// changes them as the Options dialog's Set does.
int runSettingsCommand(CliContext& context, std::span<const std::string> arguments);

}  // namespace quenda
