#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace quenda {

// Text for a terminal: every control character but line feed and tab (C0, DEL and the C1
// controls in their UTF-8 form) is shown as "\xHH", so that names and values from the network
// cannot move the cursor, change colours or retitle the terminal.
std::string escapeForTerminal(std::string_view text);

// Passes everything written to it on to another stream buffer, escaped for a terminal. It
// keeps no buffer of its own, so what it writes and what is written straight to the other
// buffer stay in order.
class TerminalEscapingBuffer final : public std::streambuf {
public:
    explicit TerminalEscapingBuffer(std::streambuf* target) : m_target(target) {}
    ~TerminalEscapingBuffer() override;
    TerminalEscapingBuffer(const TerminalEscapingBuffer&) = delete;
    TerminalEscapingBuffer& operator=(const TerminalEscapingBuffer&) = delete;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    bool put(std::string_view text);

    std::streambuf* m_target;
    bool m_pendingLead = false;  // a 0xC2 byte waits for the byte that says whether it starts a C1 control
};

// An output stream that escapes for a terminal when it writes to one, and passes text
// unchanged otherwise (to a pipe or a file).
class TerminalStream final {
public:
    TerminalStream(std::ostream& target, bool isTerminal);
    TerminalStream(const TerminalStream&) = delete;
    TerminalStream& operator=(const TerminalStream&) = delete;

    std::ostream& stream() { return m_isTerminal ? m_escaped : m_target; }

private:
    std::ostream& m_target;
    bool m_isTerminal;
    TerminalEscapingBuffer m_buffer;
    std::ostream m_escaped;
};

}  // namespace quenda
