#pragma once

#include <span>
#include <string>

namespace quenda {

struct CliContext;

// quenda serve [--listen ADDRESS:PORT] [--interval S] [--allow-writes --token-file F]: polls
// the device table, runs the trap receiver and the locating server as the settings say, and
// serves /metrics and the /api/v1 documents until SIGTERM or Ctrl+C.
int runServeCommand(CliContext& context, std::span<const std::string> arguments);

}  // namespace quenda
