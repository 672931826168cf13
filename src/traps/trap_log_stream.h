#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quenda {

// Opens a log file for reading without following a link or blocking on a FIFO; -1 unless it
// is a regular file.
int openLogForReading(const std::string& path);

// Copies the text to out without its CRs; returns the bytes copied. out has room for the
// whole text (it may be written up to seven bytes past what is copied, within that room).
size_t copyWithoutCarriageReturns(std::string_view text, char* out);

// The text of a daily trap log as the command line prints it, built from the file's bytes
// as they are read: every CR removed, the file's last two bytes (its final CR LF) left out
// and one LF added at the end, the way the log browser shows a file. Output goes out in
// large pieces; nothing is held but the last two bytes and one piece.
class PrintedLogText final {
public:
    using Output = std::function<void(std::string_view text)>;

    explicit PrintedLogText(Output output);

    void add(std::string_view fileBytes);
    // Sends the rest; false when the text shown is empty (nothing was sent).
    bool finish();

private:
    void pass(std::string_view bytes);

    Output m_output;
    std::string m_buffer;
    char m_held[2] = {};
    size_t m_heldCount = 0;
    uint64_t m_total = 0;
};

// Reads a log file in chunks of bounded size, never all of it at once.
class TrapLogStream final {
public:
    static constexpr size_t kChunkBytes = 1 << 20;

    // Opens the file without following a link or blocking; isOpen() is false unless it is a
    // regular file. Reads chunkBytes at a time.
    explicit TrapLogStream(const std::string& path, size_t chunkBytes = kChunkBytes);
    ~TrapLogStream();
    TrapLogStream(const TrapLogStream&) = delete;
    TrapLogStream& operator=(const TrapLogStream&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // The file's size when opened.
    uint64_t size() const { return m_size; }

    // Every byte of the file, in order.
    void copyTo(PrintedLogText& printed);
    // The records (each from one " \r\n[ Trap-" to the next, the first from the file's start)
    // that contain the text, in file order; false when none does. A text that only occurs
    // across the border of two records matches neither.
    bool copyRecordsContaining(std::string_view text, PrintedLogText& printed);

private:
    void copyRange(uint64_t from, uint64_t to, PrintedLogText& printed);

    int m_fd = -1;
    const size_t m_chunkBytes;
    uint64_t m_size = 0;
    std::vector<char> m_copyBuffer;
};

}  // namespace quenda
