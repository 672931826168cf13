/*
 * Lists the folders where shipped files may be, picks the first one holding the catalogue
 * prodid.ini, and tells shipped file names apart from others.
 */
#include "common/shipped_data.h"

#include <cstdlib>
#include <filesystem>

namespace quenda {

namespace {

constexpr auto kCatalogue = "prodid.ini";

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::vector<std::string> shippedDataCandidates(const std::string& programDirectory)
{
    std::vector<std::string> candidates;
    // An unset or empty variable adds no candidate.
    if (const char* fromEnvironment = std::getenv("QUENDA_DATA_DIR"); fromEnvironment && *fromEnvironment)
        candidates.emplace_back(fromEnvironment);
    if (!programDirectory.empty()) {
        const std::filesystem::path program(programDirectory);
        // For a program in /usr/bin this gives /usr/share/quenda, tried before the program's own
        // folder.
        candidates.push_back((program.parent_path() / "share" / "quenda").string());
        candidates.push_back(program.string());
    }
#ifdef QUENDA_BUILT_DATA_DIR
    candidates.emplace_back(QUENDA_BUILT_DATA_DIR);
#endif
    return candidates;
}

std::optional<std::string> shippedDataDirectory(const std::string& programDirectory)
{
    std::error_code error;
    for (const std::string& candidate : shippedDataCandidates(programDirectory))
        if (std::filesystem::is_regular_file(std::filesystem::path(candidate) / kCatalogue, error))
            return candidate;
    return std::nullopt;
}

std::string runningProgramDirectory()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

bool isShippedDataFile(const std::string& fileName)
{
    // The .dcf match is case-sensitive, so "a.DCF" is not shipped data; the other names must match
    // exactly.
    return fileName == kCatalogue || endsWith(fileName, ".dcf") || fileName == "loopTestData.txt" ||
           fileName == "QuendaManager.html";
}

}  // namespace quenda
