#pragma once

#include <span>
#include <string>

namespace quenda {

struct CliContext;

// quenda sweep RANGE [--add] [--json]: the probe of every address of the range (a.b.c.d-e.f.g.h
// or a.b.c.d/n, at most 4096 addresses); one device line per device as it answers; --add adds
// them all to the table as probe --add does.
int runSweepCliCommand(CliContext& context, std::span<const std::string> arguments);

}  // namespace quenda
