#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quenda {

// Runs the `quenda` program: global options, then one command with its arguments.
// Returns the exit status.
int runCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, std::istream& in,
           bool interactive);

}  // namespace quenda
