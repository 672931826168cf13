/*
 * Writes the shared discovery fleet to fleet.txt in the given directory and returns simulator
 * arguments that load it.
 */
#include "discovery_fleet.h"

#include <fstream>

namespace quenda::test {

QStringList discoveryFleetArguments(const std::string& dir)
{
    const std::string path = dir + "/fleet.txt";
    std::ofstream(path) << kDiscoveryFleet;
    return {"--fleet", QString::fromStdString(path), "--exit-after", "120", "--fail-on-malformed"};
}

}  // namespace quenda::test
