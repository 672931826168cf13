#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quenda::devsim {

// The command line of quenda-devsim.
struct DevsimOptions {
    std::vector<std::string> fleetFiles;   // --fleet FILE (repeatable)
    std::vector<std::string> deviceLines;  // --device LINE (repeatable)
    bool demo = false;                     // --demo
    int generate = 0;                      // --generate N
    std::string dir;                       // --dir DIR
    std::string dataDir;                   // --data DIR (definition files and prodid.ini)
    std::optional<double> exitAfter;       // --exit-after SECONDS
    bool failOnMalformed = false;          // --fail-on-malformed
    bool list = false;                     // --list
    bool verbose = false;                  // --verbose
    bool help = false;                     // --help
    int port = 2002;                       // --port PORT
    std::string locate;                    // --locate ADDRESS:PORT (location reports)
    double locateEvery = 60;               // --locate-every SECONDS
};

struct OptionsResult {
    std::optional<DevsimOptions> options;
    std::string error;
};

OptionsResult parseDevsimOptions(const std::vector<std::string>& arguments);
const char* devsimUsage();

}  // namespace quenda::devsim
