#pragma once

#include <span>
#include <string>

namespace quenda {

struct CliContext;

// quenda diff DEVICE (DEVICE2 | FILE.CNF) [--json]: the rows whose values differ,
// "identifier<TAB>parameter<TAB>left<TAB>right" each, or one JSON document. 0 when compared
// (whether or not anything differs), 1 when a configuration could not be read or the two are
// not of the same product and firmware version.
int runDiffCommand(CliContext& context, std::span<const std::string> arguments);

}  // namespace quenda
