#pragma once

#include <string>

namespace quenda {

class Prompter;

// On a start in a working folder without a product catalogue (a new folder, say), no device
// could be managed there: the console offers to copy the shipped catalogue, definition files,
// loopback data and help document into it. Files already there are kept. Returns the number
// of files copied; a copy that fails is reported.
int offerShippedData(const std::string& workingDirectory, const std::string& programDirectory, Prompter& prompter);

}  // namespace quenda
