/*
 * Writes, appends and reads user files with POSIX calls, refusing anything but regular files. A
 * replacement first sweeps temporaries left by writers that no longer run. It then creates a fresh
 * temporary exclusively beside the target, gives it its final mode, fills, flushes and closes it,
 * and renames it over the target; a failure at any step unlinks it. Failures carry the errno of
 * the failing step in a FileWriteResult, or kNotRegular for a non-regular file, while reads report
 * Missing, NotRegular or Failed through FileRead.
 */
#include "common/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quenda {

namespace {

constexpr mode_t kOwnerOnlyMode = 0600;
constexpr mode_t kNewFileMode = 0600;
constexpr mode_t kFolderMode = 0700;
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr int kTemporaryAttempts = 64;

// Must run right after the failing call, before errno can change; an errno of 0 becomes EIO
// through failed().
FileWriteResult lastError()
{
    return FileWriteResult::failed(errno);
}

// write may store fewer bytes than asked, so it loops; EINTR retries the same chunk, and any other
// error returns false with errno left for lastError.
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

// ".NAME.tmp-": the start of the names of the temporaries of the file NAME.
std::string temporaryPrefix(const std::filesystem::path& target)
{
    return "." + target.filename().string() + std::string(kTemporaryMark);
}

// ".NAME.tmp-PID-RANDOM": the process id tells whether the writer still runs.
std::string temporaryNameFor(const std::string& path)
{
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // sizeof counts the terminating zero, so the range 0..35 covers exactly the 36 letters and
    // digits.
    std::uniform_int_distribution<size_t> pick(0, sizeof(kLetters) - 2);
    const std::filesystem::path target(path);
    std::string suffix = std::to_string(::getpid()) + "-";
    for (int i = 0; i < 10; ++i)
        suffix += kLetters[pick(generator)];
    return (target.parent_path() / (temporaryPrefix(target) + suffix)).string();
}

bool processRuns(long pid)
{
    if (pid <= 0 || pid > 0x7fffffffL)
        return false;
    // Signal 0 only checks for the process: success or any error but ESRCH, such as EPERM for
    // another user's process, counts as running, so that writer's files stay.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// Removes the temporaries of the file that a killed writer left behind: regular files named
// ".NAME.tmp-PID-..." whose process no longer runs.
void removeLeftoverTemporaries(const std::string& path)
{
    const std::filesystem::path target(path);
    const std::string prefix = temporaryPrefix(target);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code error;
    std::vector<std::filesystem::path> leftovers;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string rest = name.substr(prefix.size());
        char* digitsEnd = nullptr;
        // Example: for rest "4711-k3x9q0wz2m", strtol reads 4711 and stops at '-', so the name
        // qualifies; for "abc" it reads nothing, digitsEnd stays at 'a' and the entry is kept.
        const long pid = std::strtol(rest.c_str(), &digitsEnd, 10);
        std::error_code typeError;
        // symlink_status does not follow links, so a link or folder with a matching name is never
        // removed.
        if (digitsEnd && *digitsEnd == '-' && !processRuns(pid) &&
            it->symlink_status(typeError).type() == std::filesystem::file_type::regular)
            leftovers.push_back(it->path());
    }
    // Entries are removed only after the listing ends, so the folder is not changed while it is
    // being read; failed removals are ignored.
    for (const auto& leftover : leftovers)
        std::filesystem::remove(leftover, error);
}

// Creates a temporary that did not exist before; never opens an existing file or a link.
int createTemporary(const std::string& path, mode_t mode, std::string& temporary)
{
    // Only a name clash (EEXIST) retries with a new name; any other open error returns -1 at once.
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        temporary = temporaryNameFor(path);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The permissions the replacement gets: owner-only files and new files 0600, a replaced file
// the old file's. Set with fchmod, so the umask does not widen or narrow them.
mode_t replacementMode(const std::string& path, FileAccess access)
{
    if (access == FileAccess::OwnerOnly)
        return kOwnerOnlyMode;
    struct stat info {};
    // stat follows links, so a link to a regular file yields the linked file's mode; the 07777
    // mask keeps the permission, set-id and sticky bits and drops the type bits.
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return info.st_mode & 07777;
    return kNewFileMode;
}

}  // namespace

std::string FileWriteResult::reason() const
{
    if (m_error == 0)
        return {};
    // kNotRegular (-1) is no errno value, so it gets its own text.
    if (m_error == kNotRegular)
        return "not a regular file";
    return std::strerror(m_error);
}

bool isNotRegularFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

std::string FileRead::reason() const
{
    return status == FileReadStatus::Failed ? FileWriteResult::failed(error).reason() : std::string();
}

std::string fileKindText(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return "not a regular file";
    if (S_ISREG(info.st_mode))
        return "a file";
    if (S_ISDIR(info.st_mode))
        return "a folder";
    if (S_ISFIFO(info.st_mode))
        return "a FIFO";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return "a device";
    if (S_ISSOCK(info.st_mode))
        return "a socket";
    return "not a regular file";
}

std::string unreadableFileText(std::string_view path, std::string_view reason)
{
    return "Cannot read " + std::string(path) + ": " + std::string(reason) + ". The file is left as it is.";
}

std::string makeOwnerFolder(const std::string& path)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return {};
    const std::filesystem::path folder(path);
    // Parents are made first by recursion; it stops at the root, whose parent is itself, and at a
    // relative name with no parent, such as "a".
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        if (std::string parent = makeOwnerFolder(folder.parent_path().string()); !parent.empty())
            return parent;
    }
    // EEXIST is accepted because the name may already be taken; if a non-folder holds it, the next
    // check reports that, e.g. "x is a file, not a folder".
    if (::mkdir(path.c_str(), kFolderMode) != 0 && errno != EEXIST)
        return std::strerror(errno);
    if (!std::filesystem::is_directory(path, error))
        return path + " is " + fileKindText(path) + ", not a folder";
    return {};
}

std::string notRegularFileText(std::string_view fileName)
{
    return std::string(fileName) + " is not a regular file (a folder, FIFO or device is in its place); it is left alone.";
}

FileWriteResult writeFileAtomically(const std::string& path, std::string_view content, FileAccess access)
{
    if (isNotRegularFile(path))
        return FileWriteResult::failed(FileWriteResult::kNotRegular);
    // Read before the rename replaces the old file, while its permissions can still be seen.
    const mode_t mode = replacementMode(path, access);
    removeLeftoverTemporaries(path);
    std::string temporary;
    // Created 0600 so it is never more open than owner-only before fchmod sets the final mode.
    const int fd = createTemporary(path, kOwnerOnlyMode, temporary);
    if (fd < 0)
        return lastError();
    // The steps short-circuit in order; fsync comes before the rename so that only data already on
    // disk is published.
    const bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, content) && ::fsync(fd) == 0;
    // The error is taken before close, which could overwrite errno.
    FileWriteResult result = ok ? FileWriteResult() : lastError();
    // A close failure counts only when nothing failed earlier, so the first failing step's error
    // is the one kept.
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
    // O_NONBLOCK makes opening a FIFO without a reader fail instead of waiting; O_APPEND puts
    // every write at the current end.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kNewFileMode);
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
        // Saved first because isNotRegularFile calls stat, which may change errno.
        const int error = errno;
        if (error == ENOENT)
            return {FileReadStatus::Missing, {}};
        if (isNotRegularFile(path))
            return {FileReadStatus::NotRegular, {}};
        return {FileReadStatus::Failed, {}, error};
    }
    struct stat info {};
    // Checks the descriptor actually opened; a folder opens read-only without error and is caught
    // here.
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
            // What was read so far is dropped: a Failed result never carries partial content.
            result = {FileReadStatus::Failed, {}, errno};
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
    // Missing, NotRegular and Failed all become nullopt; readUserFile tells them apart.
    if (read.status != FileReadStatus::Read)
        return std::nullopt;
    return std::move(read.content);
}

}  // namespace quenda
