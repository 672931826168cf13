#pragma once

#include <string>

namespace quenda {

// Keeps passwords held in memory out of core dumps: the process becomes non-dumpable and its
// core file size limit 0. Called at the start of the programs that hold credentials.
// Returns false when either step failed.
bool keepSecretsOutOfCoreDumps();

// Overwrites the text's characters with zeros (a write the compiler cannot drop), then
// empties it.
void wipeSecret(std::string& secret);

}  // namespace quenda
