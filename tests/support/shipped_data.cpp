/*
 * Copies entries of the folder named by dataDir() into a test folder, never overwriting files a
 * test has already put there.
 */
#include "support/shipped_data.h"

#include <filesystem>

#include "support/temp_dir.h"

namespace quenda::test {

namespace {

// skip_existing leaves a target that is already present untouched; recursive carries subfolders
// along.
constexpr auto kKeepExisting = std::filesystem::copy_options::skip_existing | std::filesystem::copy_options::recursive;

}  // namespace

void copyShippedData(const std::string& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(dataDir()))
        std::filesystem::copy(entry.path(), std::filesystem::path(folder) / entry.path().filename(), kKeepExisting);
}

void copyShippedData(const std::string& folder, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        std::filesystem::copy(std::filesystem::path(dataDir()) / name, std::filesystem::path(folder) / name, kKeepExisting);
}

}  // namespace quenda::test
