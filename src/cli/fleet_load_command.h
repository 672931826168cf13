#pragma once

#include <string>
#include <vector>

namespace quenda {

struct CliContext;

// The argument names a saved configuration: it ends in ".CNF", in any letter case. This is how
// `quenda load FILE.CNF DEVICE...` is told from `quenda load DEVICE FILE`.
bool namesConfigurationFile(const std::string& argument);

// quenda load FILE.CNF DEVICE... [--yes] [--reboot]: the file is loaded into each device in
// turn as `load DEVICE FILE` does (each device keeps its own name and IP address), past any
// device that fails. Progress on stderr, "n/N DEVICE RESULT"; then the summary on stdout, a
// "device<TAB>result" header and one line per device. 1 when any device was not written.
int runFleetLoad(CliContext& context, const std::vector<std::string>& positional);

}  // namespace quenda
