/*
 * Escapes control bytes for terminal output, both for whole strings and for a stream buffer fed in
 * pieces. The two-byte UTF-8 form of a C1 control (0xC2 followed by 0x80 to 0x9F) can be split
 * across writes. escapeChunk therefore carries a pending-lead flag between calls.
 * escapeForTerminal starts and ends its own flag, while TerminalEscapingBuffer keeps one in a
 * member and writes a still-pending 0xC2 only in its destructor.
 */
#include "cli/terminal_text.h"

namespace quenda {

namespace {

constexpr unsigned char kC1Lead = 0xC2;

bool isPlainControl(unsigned char c)
{
    // Line feed and tab pass through; ESC (0x1B) becomes "\x1b" and DEL becomes "\x7f".
    return (c < 0x20 && c != '\n' && c != '\t') || c == 0x7F;
}

bool isC1Second(unsigned char c)
{
    return c >= 0x80 && c <= 0x9F;
}

void appendEscaped(std::string& out, unsigned char c)
{
    static constexpr char kHex[] = "0123456789abcdef";
    // Always two lowercase hex digits: 0x9B gives "\x9b" and 0x01 gives "\x01".
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
}

// Escapes text; a lead byte 0xC2 at the end is held back in pendingLead for the next call.
std::string escapeChunk(std::string_view text, bool& pendingLead)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // The byte after a held 0xC2 decides. A C1 second byte escapes both, so C2 9B becomes
        // "\xc2\x9b". Any other byte lets the 0xC2 through unchanged and is then handled itself,
        // and may be held again if it is another 0xC2.
        if (pendingLead) {
            pendingLead = false;
            if (isC1Second(c)) {
                appendEscaped(out, kC1Lead);
                appendEscaped(out, c);
                continue;
            }
            out += static_cast<char>(kC1Lead);
        }
        if (c == kC1Lead)
            pendingLead = true;
        else if (isPlainControl(c))
            appendEscaped(out, c);
        else
            out += ch;
    }
    return out;
}

}  // namespace

std::string escapeForTerminal(std::string_view text)
{
    bool pendingLead = false;
    std::string out = escapeChunk(text, pendingLead);
    // A whole string has no next call, so a trailing 0xC2 cannot start a C1 control and is written
    // as it is.
    if (pendingLead)
        out += static_cast<char>(kC1Lead);
    return out;
}

bool TerminalEscapingBuffer::put(std::string_view text)
{
    const std::string escaped = escapeChunk(text, m_pendingLead);
    // Success only when the target takes every escaped byte; otherwise overflow returns eof and
    // xsputn reports 0.
    return m_target->sputn(escaped.data(), static_cast<std::streamsize>(escaped.size())) ==
           static_cast<std::streamsize>(escaped.size());
}

TerminalEscapingBuffer::int_type TerminalEscapingBuffer::overflow(int_type c)
{
    // An eof passed to overflow carries no character; not_eof reports success.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return put(std::string_view(&ch, 1)) ? c : traits_type::eof();
}

std::streamsize TerminalEscapingBuffer::xsputn(const char* text, std::streamsize count)
{
    // The count reported is the caller's, not the escaped length, which can be up to four times
    // longer.
    return put(std::string_view(text, static_cast<size_t>(count))) ? count : 0;
}

int TerminalEscapingBuffer::sync()
{
    // A held-back lead byte stays held: the byte after it decides, whenever it comes.
    return m_target->pubsync();
}

TerminalEscapingBuffer::~TerminalEscapingBuffer()
{
    // No byte followed the lead, so it cannot start a C1 control and is written unescaped.
    if (m_pendingLead)
        m_target->sputc(static_cast<char>(kC1Lead));
}

// m_buffer is declared before m_escaped, so it is built first. Both streams end up writing into
// target's own buffer, which keeps their output in order.
TerminalStream::TerminalStream(std::ostream& target, bool isTerminal)
    : m_target(target), m_isTerminal(isTerminal), m_buffer(target.rdbuf()), m_escaped(&m_buffer)
{
}

}  // namespace quenda
