#pragma once

#include <span>
#include <string>

namespace quenda {

struct CliContext;

// quenda traps [--count N] [--for SECONDS]: the trap receiver on the trap port with the
// community of the settings; prints every record as it arrives and logs it as the window does.
int runTrapsCommand(CliContext& context, std::span<const std::string> arguments);

}  // namespace quenda
