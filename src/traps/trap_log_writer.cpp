#include "traps/trap_log_writer.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenda {

namespace {

// Open files kept at most; more (a storm from many devices across a day change) closes them all.
constexpr size_t kMaxOpenFiles = 256;
// Records queued for one file before they are written, whatever the burst.
constexpr size_t kBatchBytes = 64 * 1024;

constexpr int kNoFollow = O_NOFOLLOW | O_CLOEXEC;
// How a record starts, and how much of a file's end is read to find a record cut short (a
// batch and one record of the longest kind).
constexpr std::string_view kRecordStart = " \r\n[ Trap-";
constexpr size_t kTailBytes = 4 * kBatchBytes;

// text is empty or ends with a record's last line, "Time : ..." and CR LF.
bool endsWithWholeRecord(std::string_view text)
{
    if (text.empty())
        return true;
    if (!text.ends_with("\r\n"))
        return false;
    text.remove_suffix(2);
    const size_t lineEnd = text.rfind("\r\n");
    const std::string_view lastLine = lineEnd == std::string_view::npos ? text : text.substr(lineEnd + 2);
    return lastLine.starts_with("Time : ");
}

// Cuts a record that a killed run left half written at the end of the log open at fd.
void cutRecordLeftHalfWritten(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_size <= 0)
        return;
    const size_t size = static_cast<size_t>(status.st_size);
    const size_t length = std::min(size, kTailBytes);
    std::string tail(length, '\0');
    if (::pread(fd, tail.data(), length, static_cast<off_t>(size - length)) != static_cast<ssize_t>(length))
        return;
    if (const size_t whole = wholeRecordsLength(tail); whole < length)
        [[maybe_unused]] const int cut = ::ftruncate(fd, static_cast<off_t>(size - length + whole));
}

bool isPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != "..";
}

// The folder below dir named name, made 0700 when missing; never a link.
int openOrMakeFolder(int dir, const std::string& name)
{
    // The mode is set before the folder is opened: a umask that takes the owner's bits away
    // would keep it from being opened.
    if (::mkdirat(dir, name.c_str(), 0700) == 0)
        ::fchmodat(dir, name.c_str(), 0700, 0);
    return ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | kNoFollow);
}

// The file below dir for appending, made 0600 when missing; -1 for anything but a regular file.
int openForAppending(int dir, const std::string& name)
{
    // Read too: a record left half written at its end is looked for before appending.
    constexpr int flags = O_RDWR | O_APPEND | O_NONBLOCK | kNoFollow;
    int fd = ::openat(dir, name.c_str(), flags | O_CREAT | O_EXCL, 0600);
    if (fd >= 0)
        ::fchmod(fd, 0600);
    else if (errno == EEXIST)
        fd = ::openat(dir, name.c_str(), flags);
    struct stat status {};
    if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Opens the file at a "/"-separated path below root, every folder on the way made if missing.
int openBelow(const std::string& root, std::string_view relativePath)
{
    // Every part is checked before any folder is made.
    for (std::string_view rest = relativePath;;) {
        const size_t slash = rest.find('/');
        if (!isPlainName(rest.substr(0, slash)))
            return -1;
        if (slash == std::string_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }
    int dir = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (dir >= 0) {
        const size_t slash = relativePath.find('/');
        const std::string name(relativePath.substr(0, slash));
        if (slash == std::string_view::npos) {
            const int fd = openForAppending(dir, name);
            ::close(dir);
            return fd;
        }
        const int next = openOrMakeFolder(dir, name);
        ::close(dir);
        dir = next;
        relativePath.remove_prefix(slash + 1);
    }
    return -1;
}

}  // namespace

size_t wholeRecordsLength(std::string_view tail)
{
    if (endsWithWholeRecord(tail))
        return tail.size();
    // A record cut within its first bytes.
    for (size_t length = std::min(kRecordStart.size() - 1, tail.size()); length > 0; --length)
        if (tail.ends_with(kRecordStart.substr(0, length)) && endsWithWholeRecord(tail.substr(0, tail.size() - length)))
            return tail.size() - length;
    // A record cut after its start, before the end of its "Time : " line.
    const size_t start = tail.rfind(kRecordStart);
    if (start == std::string_view::npos || !endsWithWholeRecord(tail.substr(0, start)))
        return tail.size();
    const std::string_view rest = tail.substr(start);
    const size_t timeLine = rest.find("\r\nTime : ");
    const bool timeLineEnded = timeLine != std::string_view::npos && rest.find("\r\n", timeLine + 2) != std::string_view::npos;
    return timeLineEnded ? tail.size() : start;
}

TrapLogWriter::TrapLogWriter(std::string rootFolder, FailureReport reportFailure)
    : m_root(std::move(rootFolder)), m_reportFailure(std::move(reportFailure))
{
}

TrapLogWriter::~TrapLogWriter()
{
    closeAll();
}

bool TrapLogWriter::append(const std::string& relativePath, std::string_view record)
{
    OpenLog* log = open(relativePath);
    if (!log)
        return false;
    bool written = true;
    if (!log->pending.empty() && log->pending.size() + record.size() > kBatchBytes)
        written = writeQueued(relativePath, *log);
    log->pending.append(record);
    log->recordEnds.push_back(log->pending.size());
    return written;
}

bool TrapLogWriter::flush()
{
    bool written = true;
    for (auto& [path, log] : m_files)
        written = writeQueued(path, log) && written;
    return written;
}

void TrapLogWriter::closeAll()
{
    flush();
    for (auto& [path, log] : m_files)
        ::close(log.fd);
    m_files.clear();
}

TrapLogWriter::OpenLog* TrapLogWriter::open(const std::string& relativePath)
{
    if (const auto found = m_files.find(relativePath); found != m_files.end())
        return &found->second;
    if (m_files.size() >= kMaxOpenFiles)
        closeAll();
    const int fd = openBelow(m_root, relativePath);
    if (fd < 0) {
        report(relativePath, LogFailure::Open);
        return nullptr;
    }
    cutRecordLeftHalfWritten(fd);
    OpenLog& log = m_files[relativePath];
    log.fd = fd;
    return &log;
}

bool TrapLogWriter::writeQueued(const std::string& relativePath, OpenLog& log)
{
    if (log.pending.empty())
        return true;
    struct stat before {};
    const bool sized = ::fstat(log.fd, &before) == 0;
    ssize_t written = 0;
    do
        written = ::write(log.fd, log.pending.data(), log.pending.size());
    while (written < 0 && errno == EINTR);
    const bool whole = written == static_cast<ssize_t>(log.pending.size());
    if (!whole && written > 0 && sized) {
        // Keep the records that made it whole; the rest of the batch is lost.
        size_t keep = 0;
        for (const size_t end : log.recordEnds)
            if (end <= static_cast<size_t>(written))
                keep = end;
        [[maybe_unused]] const int cut = ::ftruncate(log.fd, before.st_size + static_cast<off_t>(keep));
    }
    log.pending.clear();
    log.recordEnds.clear();
    if (!whole) {
        report(relativePath, LogFailure::Write);
        return false;
    }
    m_reportedFailures.erase(relativePath);
    return true;
}

void TrapLogWriter::report(const std::string& relativePath, LogFailure failure)
{
    m_hadFailure = true;
    if (m_reportedFailures.insert(relativePath).second && m_reportFailure)
        m_reportFailure(relativePath, failure);
}

}  // namespace quenda
