/*
 * Holds the folder path that relative file names are resolved against, and can restore it as the
 * process's current directory.
 */
#include "common/working_directory.h"

#include <filesystem>
#include <system_error>

namespace quenda {

WorkingDirectory WorkingDirectory::current()
{
    std::error_code error;
    // On failure the error overload yields an empty path, so the folder path is empty.
    return WorkingDirectory(std::filesystem::current_path(error).string());
}

std::string WorkingDirectory::filePath(std::string_view name) const
{
    return (std::filesystem::path(m_path) / std::filesystem::path(name)).string();
}

bool WorkingDirectory::makeCurrent() const
{
    std::error_code error;
    std::filesystem::current_path(m_path, error);
    return !error;
}

}  // namespace quenda
