#pragma once

#include <span>
#include <string>

namespace quenda {

struct CliContext;

// quenda open web|telnet|ssh DEVICE [--dry-run]: starts the external tool for the device, or
// prints the program and its arguments, one a line.
int runOpenCommand(CliContext& context, std::span<const std::string> arguments);

}  // namespace quenda
