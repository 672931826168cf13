#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quenda {

// Runs the `quenda` program: global options, then one command with its arguments.
// interactive: questions can be asked on the terminal; errIsTerminal: progress lines may be
// rewritten in place on err; out or err on a terminal: control characters in what is printed
// there are escaped. Returns the exit status.
int runCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, std::istream& in,
           bool interactive, bool errIsTerminal = false, bool outIsTerminal = false);

}  // namespace quenda
