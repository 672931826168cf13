#pragma once

#include <span>
#include <string>

namespace quenda {

struct CliContext;

// quenda memo DEVICE [--set TEXT|-]: prints the device's memo, or stores TEXT (standard input
// for "-") as its memo.
int runMemoCommand(CliContext& context, std::span<const std::string> arguments);

}  // namespace quenda
