#include "traps/trap_log_writer.h"

#include <filesystem>
#include <system_error>

namespace quenda {

namespace {

// Open files kept at most; more (a storm from many devices across a day change) closes them all.
constexpr size_t kMaxOpenFiles = 256;

}  // namespace

TrapLogWriter::TrapLogWriter(std::string rootFolder, FailureReport reportFailure)
    : m_root(std::move(rootFolder)), m_reportFailure(std::move(reportFailure))
{
}

TrapLogWriter::~TrapLogWriter()
{
    closeAll();
}

bool TrapLogWriter::append(const std::string& relativePath, std::string_view text)
{
    std::FILE* file = open(relativePath);
    if (!file)
        return false;
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

void TrapLogWriter::flush()
{
    for (auto& [path, file] : m_files)
        std::fflush(file);
}

void TrapLogWriter::closeAll()
{
    for (auto& [path, file] : m_files)
        std::fclose(file);
    m_files.clear();
}

std::FILE* TrapLogWriter::open(const std::string& relativePath)
{
    if (const auto found = m_files.find(relativePath); found != m_files.end())
        return found->second;
    if (m_files.size() >= kMaxOpenFiles)
        closeAll();
    const std::filesystem::path path = std::filesystem::path(m_root) / relativePath;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) {
        if (m_reportedFailures.insert(relativePath).second && m_reportFailure)
            m_reportFailure(relativePath);
        return nullptr;
    }
    m_reportedFailures.erase(relativePath);
    m_files.emplace(relativePath, file);
    return file;
}

}  // namespace quenda
