#pragma once

#include <string_view>

namespace quenda {

class WorkingDirectory;

// Deletes the files of one device in the folders "memo" and "diagnosis": every file (not
// folder) whose name contains the device's MAC with "-" in place of ":". Nothing is deleted
// unless the MAC text is a well-formed MAC address, so an empty or damaged MAC can never match
// the files of other devices. Returns the number of files deleted.
int deleteDeviceFiles(const WorkingDirectory& directory, std::string_view mac);

}  // namespace quenda
