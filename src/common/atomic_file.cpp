#include "common/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace quenda {

namespace {

constexpr mode_t kOwnerOnlyMode = 0600;
constexpr mode_t kDefaultMode = 0644;
constexpr int kTemporaryAttempts = 64;

FileWriteResult lastError()
{
    return FileWriteResult::failed(errno);
}

bool writeAll(int fd, std::string_view content)
{
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

std::string temporaryNameFor(const std::string& path)
{
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<size_t> pick(0, sizeof(kLetters) - 2);
    const std::filesystem::path target(path);
    std::string suffix;
    for (int i = 0; i < 10; ++i)
        suffix += kLetters[pick(generator)];
    return (target.parent_path() / ("." + target.filename().string() + ".tmp-" + suffix)).string();
}

// Creates a temporary that did not exist before; never opens an existing file or a link.
int createTemporary(const std::string& path, mode_t mode, std::string& temporary)
{
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        temporary = temporaryNameFor(path);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The permissions the replacement gets: owner-only files 0600, a replaced file the old file's;
// nullopt for a new file, which takes the default less the umask when it is created.
std::optional<mode_t> replacementMode(const std::string& path, FileAccess access)
{
    if (access == FileAccess::OwnerOnly)
        return kOwnerOnlyMode;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return info.st_mode & 07777;
    return std::nullopt;
}

}  // namespace

std::string FileWriteResult::reason() const
{
    if (m_error == 0)
        return {};
    if (m_error == kNotRegular)
        return "not a regular file";
    return std::strerror(m_error);
}

bool isNotRegularFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

std::string notRegularFileText(std::string_view fileName)
{
    return std::string(fileName) + " is not a regular file (a folder, FIFO or device is in its place); it is left alone.";
}

FileWriteResult writeFileAtomically(const std::string& path, std::string_view content, FileAccess access)
{
    if (isNotRegularFile(path))
        return FileWriteResult::failed(FileWriteResult::kNotRegular);
    const std::optional<mode_t> mode = replacementMode(path, access);
    std::string temporary;
    const int fd = createTemporary(path, mode ? kOwnerOnlyMode : kDefaultMode, temporary);
    if (fd < 0)
        return lastError();
    const bool ok = (!mode || ::fchmod(fd, *mode) == 0) && writeAll(fd, content) && ::fsync(fd) == 0;
    FileWriteResult result = ok ? FileWriteResult() : lastError();
    if (::close(fd) != 0 && result)
        result = lastError();
    if (result && std::rename(temporary.c_str(), path.c_str()) != 0)
        result = lastError();
    if (!result)
        ::unlink(temporary.c_str());
    return result;
}

FileWriteResult appendToFile(const std::string& path, std::string_view content)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kDefaultMode);
    if (fd < 0)
        return lastError();
    struct stat info {};
    FileWriteResult result;
    if (::fstat(fd, &info) != 0)
        result = lastError();
    else if (!S_ISREG(info.st_mode))
        result = FileWriteResult::failed(FileWriteResult::kNotRegular);
    else if (!writeAll(fd, content) || ::fsync(fd) != 0)
        result = lastError();
    if (::close(fd) != 0 && result)
        result = lastError();
    return result;
}

FileRead readUserFile(const std::string& path)
{
    // Non-blocking, so that a FIFO in the file's place does not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return {FileReadStatus::Missing, {}};
        return {isNotRegularFile(path) ? FileReadStatus::NotRegular : FileReadStatus::Failed, {}};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return {FileReadStatus::NotRegular, {}};
    }
    FileRead result{FileReadStatus::Read, {}};
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result = {FileReadStatus::Failed, {}};
            break;
        }
        result.content.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return result;
}

std::optional<std::string> readWholeFile(const std::string& path)
{
    FileRead read = readUserFile(path);
    if (read.status != FileReadStatus::Read)
        return std::nullopt;
    return std::move(read.content);
}

}  // namespace quenda
