#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quenda {

// Where the files shipped with the programs (product catalogue, definition files, loopback
// data, help) are, in the order they are looked for: $QUENDA_DATA_DIR, the installed data
// folder beside the program (PROGRAM_DIR/../share/quenda), the program's own folder, and the
// data folder of the source tree the program was built from.
std::vector<std::string> shippedDataCandidates(const std::string& programDirectory);
// The first candidate that holds a product catalogue.
std::optional<std::string> shippedDataDirectory(const std::string& programDirectory);
// The folder of the running program (from /proc/self/exe); empty when it cannot be read.
std::string runningProgramDirectory();

// The shipped files a working folder needs to manage devices: the catalogue, the definition
// files, the loopback data and the help document.
bool isShippedDataFile(const std::string& fileName);
// The folder of the help document's pictures, beside the document.
inline constexpr auto kHelpPictureFolder = "help";

}  // namespace quenda
