#pragma once

#include <span>
#include <string>

namespace quenda {

struct CliContext;

// quenda locate [--port P] [--for SECONDS]: runs the locating server on the port of the
// settings (or P) for SECONDS (or until interrupted), then prints its table, one line per
// device with the 14 columns separated by tabs. Corrected addresses go to the device list.
int runLocateCommand(CliContext& context, std::span<const std::string> arguments);

}  // namespace quenda
