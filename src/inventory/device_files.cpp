/*
 * Removes one device's files from two folders by matching a MAC-derived piece of each file name.
 * Matching entries are gathered first and deleted afterwards, so removing them never disturbs the
 * directory walk.
 */
#include "inventory/device_files.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/mac_text.h"
#include "common/working_directory.h"

namespace quenda {

namespace {

int deleteMatchingFiles(const std::filesystem::path& folder, const std::string& part)
{
    std::error_code error;
    std::vector<std::filesystem::path> matches;
    // A missing or unreadable folder, or an error partway through, ends the walk; the files found
    // so far are still deleted.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // symlink_status does not follow links, so a symbolic link is not a regular file here and
        // is left alone.
        const bool regularFile = it->symlink_status(error).type() == std::filesystem::file_type::regular;
        if (regularFile && it->path().filename().string().find(part) != std::string::npos)
            matches.push_back(it->path());
    }
    int deleted = 0;
    for (const auto& path : matches)
        if (std::filesystem::remove(path, error))
            ++deleted;
    return deleted;
}

}  // namespace

int deleteDeviceFiles(const WorkingDirectory& directory, std::string_view mac)
{
    if (!isWellFormedMac(mac))
        return 0;
    const std::string part = macForFileName(mac);
    return deleteMatchingFiles(directory.filePath("memo"), part) +
           deleteMatchingFiles(directory.filePath("diagnosis"), part);
}

}  // namespace quenda
