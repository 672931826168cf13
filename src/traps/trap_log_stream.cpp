#include "traps/trap_log_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>


namespace quenda {

namespace {

constexpr std::string_view kRecordStart = " \r\n[ Trap-";
constexpr size_t kOutputBytes = 1 << 20;

ssize_t readSome(int fd, char* into, size_t size, int64_t at = -1)
{
    ssize_t got = 0;
    do
        got = at < 0 ? ::read(fd, into, size) : ::pread(fd, into, size, static_cast<off_t>(at));
    while (got < 0 && errno == EINTR);
    return got;
}

// A place in the file where a record starts or the searched text occurs.
struct Mark {
    uint64_t position = 0;
    bool recordStart = false;
};

}  // namespace

int openLogForReading(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    struct stat status {};
    if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

PrintedLogText::PrintedLogText(Output output) : m_output(std::move(output))
{
    m_buffer.reserve(kOutputBytes);
}

void PrintedLogText::add(std::string_view fileBytes)
{
    m_total += fileBytes.size();
    if (fileBytes.size() >= 2) {
        pass({m_held, m_heldCount});
        pass(fileBytes.substr(0, fileBytes.size() - 2));
        m_held[0] = fileBytes[fileBytes.size() - 2];
        m_held[1] = fileBytes[fileBytes.size() - 1];
        m_heldCount = 2;
        return;
    }
    for (const char c : fileBytes) {
        if (m_heldCount == 2) {
            pass({m_held, 1});
            m_held[0] = m_held[1];
            m_heldCount = 1;
        }
        m_held[m_heldCount++] = c;
    }
}

bool PrintedLogText::finish()
{
    if (m_total <= 2)
        return false;
    m_buffer += '\n';
    m_output(m_buffer);
    m_buffer.clear();
    return true;
}

void PrintedLogText::pass(std::string_view bytes)
{
    while (!bytes.empty()) {
        const size_t cr = bytes.find('\r');
        m_buffer.append(bytes.substr(0, cr));
        bytes.remove_prefix(cr == std::string_view::npos ? bytes.size() : cr + 1);
        if (m_buffer.size() >= kOutputBytes) {
            m_output(m_buffer);
            m_buffer.clear();
        }
    }
}

TrapLogStream::TrapLogStream(const std::string& path, size_t chunkBytes)
    : m_fd(openLogForReading(path)), m_chunkBytes(std::max<size_t>(chunkBytes, 1))
{
    struct stat status {};
    if (m_fd >= 0 && ::fstat(m_fd, &status) == 0)
        m_size = static_cast<uint64_t>(status.st_size);
}

TrapLogStream::~TrapLogStream()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void TrapLogStream::copyTo(PrintedLogText& printed)
{
    if (m_fd < 0)
        return;
    std::vector<char> chunk(m_chunkBytes);
    for (ssize_t got; (got = readSome(m_fd, chunk.data(), chunk.size())) > 0;)
        printed.add({chunk.data(), static_cast<size_t>(got)});
}

bool TrapLogStream::copyRecordsContaining(std::string_view text, PrintedLogText& printed)
{
    if (m_fd < 0 || text.empty())
        return false;
    // The file is scanned in windows that overlap by one byte less than the longer pattern,
    // so every occurrence lies whole in some window; one is taken from the first window it
    // ends in. Marks are handled in file order once no later window can find an earlier one.
    const size_t longest = std::max(text.size(), kRecordStart.size());
    std::vector<char> window(longest - 1 + m_chunkBytes);
    std::vector<Mark> marks;
    size_t kept = 0;
    uint64_t windowStart = 0;
    uint64_t recordStart = 0;
    uint64_t firstMatchEnd = std::numeric_limits<uint64_t>::max();
    bool matched = false;

    const auto closeRecord = [&](uint64_t end) {
        if (firstMatchEnd <= end) {
            copyRange(recordStart, end, printed);
            matched = true;
        }
    };
    const auto handle = [&](const Mark& mark) {
        if (mark.recordStart) {
            if (mark.position <= recordStart)
                return;
            closeRecord(mark.position);
            recordStart = mark.position;
            firstMatchEnd = std::numeric_limits<uint64_t>::max();
        } else if (mark.position >= recordStart && firstMatchEnd == std::numeric_limits<uint64_t>::max()) {
            firstMatchEnd = mark.position + text.size();
        }
    };
    const auto handleUpTo = [&](uint64_t limit) {
        std::sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) {
            return a.position != b.position ? a.position < b.position : a.recordStart > b.recordStart;
        });
        size_t done = 0;
        while (done < marks.size() && marks[done].position <= limit)
            handle(marks[done++]);
        marks.erase(marks.begin(), marks.begin() + static_cast<std::ptrdiff_t>(done));
    };

    for (;;) {
        const ssize_t got = readSome(m_fd, window.data() + kept, m_chunkBytes);
        if (got <= 0)
            break;
        const std::string_view view(window.data(), kept + static_cast<size_t>(got));
        const auto mark = [&](std::string_view pattern, bool isRecordStart) {
            for (size_t at = view.find(pattern); at != std::string_view::npos; at = view.find(pattern, at + 1))
                if (at + pattern.size() > kept)
                    marks.push_back({windowStart + at, isRecordStart});
        };
        mark(kRecordStart, true);
        mark(text, false);
        const uint64_t windowEnd = windowStart + view.size();
        if (windowEnd >= longest)
            handleUpTo(windowEnd - longest);
        kept = std::min(view.size(), longest - 1);
        std::memmove(window.data(), view.data() + view.size() - kept, kept);
        windowStart = windowEnd - kept;
    }
    handleUpTo(std::numeric_limits<uint64_t>::max());
    const uint64_t end = windowStart + kept;
    if (end > recordStart)
        closeRecord(end);
    return matched;
}

void TrapLogStream::copyRange(uint64_t from, uint64_t to, PrintedLogText& printed)
{
    std::vector<char>& chunk = m_copyBuffer;
    chunk.resize(static_cast<size_t>(std::min<uint64_t>(m_chunkBytes, to - from)));
    while (from < to) {
        const ssize_t got = readSome(m_fd, chunk.data(), static_cast<size_t>(std::min<uint64_t>(chunk.size(), to - from)),
                                     static_cast<int64_t>(from));
        if (got <= 0)
            return;
        printed.add({chunk.data(), static_cast<size_t>(got)});
        from += static_cast<uint64_t>(got);
    }
}

}  // namespace quenda
