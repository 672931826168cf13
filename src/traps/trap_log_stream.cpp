#include "traps/trap_log_stream.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <iterator>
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

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;
constexpr uint64_t kCarriageReturns = kOnes * '\r';

}  // namespace

size_t copyWithoutCarriageReturns(std::string_view text, char* out)
{
    const char* in = text.data();
    const char* const end = in + text.size();
    char* const first = out;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes at a time: a word without CR is copied whole; otherwise the bytes before
        // its first CR are, and the CR is skipped. (The lowest flagged byte of the zero-byte
        // test is always a true CR.)
        while (end - in >= 8) {
            uint64_t word = 0;
            std::memcpy(&word, in, 8);
            const uint64_t x = word ^ kCarriageReturns;
            const uint64_t found = (x - kOnes) & ~x & kHighBits;
            std::memcpy(out, &word, 8);
            if (found == 0) {
                in += 8;
                out += 8;
            } else {
                const int before = std::countr_zero(found) / 8;
                in += before + 1;
                out += before;
            }
        }
    }
    for (; in < end; ++in) {
        *out = *in;
        out += *in != '\r';
    }
    return static_cast<size_t>(out - first);
}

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
        const size_t piece = std::min(bytes.size(), kOutputBytes);
        const size_t start = m_buffer.size();
        m_buffer.resize(start + piece);
        const size_t kept = copyWithoutCarriageReturns(bytes.substr(0, piece), m_buffer.data() + start);
        m_buffer.resize(start + kept);
        bytes.remove_prefix(piece);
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

    // The window being scanned: a matching record that lies in it is copied from there,
    // other ones are read again from the file.
    std::string_view current;
    const auto closeRecord = [&](uint64_t end) {
        if (firstMatchEnd > end)
            return;
        matched = true;
        if (recordStart >= windowStart && end <= windowStart + current.size())
            printed.add(current.substr(recordStart - windowStart, end - recordStart));
        else
            copyRange(recordStart, end, printed);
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
    const auto before = [](const Mark& a, const Mark& b) {
        return a.position != b.position ? a.position < b.position : a.recordStart > b.recordStart;
    };
    const auto handleUpTo = [&](uint64_t limit) {
        size_t done = 0;
        while (done < marks.size() && marks[done].position <= limit)
            handle(marks[done++]);
        marks.erase(marks.begin(), marks.begin() + static_cast<std::ptrdiff_t>(done));
    };
    // The places of the pattern that end past the part kept from the last window, in order.
    const auto find = [&](std::string_view view, std::string_view pattern, bool isRecordStart, std::vector<Mark>& into) {
        into.clear();
        if (view.size() < pattern.size())
            return;
        // The record start is found by its rare "[", then checked whole.
        const size_t anchor = isRecordStart ? pattern.find('[') : 0;
        const char* const first = view.data();
        const char* at = first + anchor;
        const char* const last = first + view.size();
        while (at < last) {
            at = static_cast<const char*>(std::memchr(at, pattern[anchor], static_cast<size_t>(last - at)));
            if (!at)
                break;
            const size_t start = static_cast<size_t>(at - first) - anchor;
            if (start + pattern.size() <= view.size() && start + pattern.size() > kept &&
                view.compare(start, pattern.size(), pattern) == 0)
                into.push_back({windowStart + start, isRecordStart});
            ++at;
        }
    };
    std::vector<Mark> starts;
    std::vector<Mark> matches;
    std::vector<Mark> merged;

    for (;;) {
        const ssize_t got = readSome(m_fd, window.data() + kept, m_chunkBytes);
        if (got <= 0)
            break;
        const std::string_view view(window.data(), kept + static_cast<size_t>(got));
        find(view, kRecordStart, true, starts);
        find(view, text, false, matches);
        // Marks left from the last window, and both of this one's, merged in file order.
        merged.clear();
        std::merge(starts.begin(), starts.end(), matches.begin(), matches.end(), std::back_inserter(merged), before);
        starts.clear();
        std::merge(marks.begin(), marks.end(), merged.begin(), merged.end(), std::back_inserter(starts), before);
        marks.swap(starts);
        const uint64_t windowEnd = windowStart + view.size();
        current = view;
        if (windowEnd >= longest)
            handleUpTo(windowEnd - longest);
        current = {};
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
