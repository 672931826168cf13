#pragma once

#include <span>
#include <string>

namespace quenda {

struct CliContext;

// quenda diagnose DEVICE PORT [--equipment Device|LoopBack|None] [--data HEX]
//                             [--host-mode TEXT --tcp-port N]
int runDiagnoseCommand(CliContext& context, std::span<const std::string> arguments);

}  // namespace quenda
