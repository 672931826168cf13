/*
 * Reads the program's token files from a kept view of their text. The reader's position only moves
 * forward, and it never goes past the end of the view. Free helpers convert field text to and from
 * the file conventions: blanks become underscores, and an empty field becomes the none token.
 */
#include "common/token_reader.h"

namespace quenda {

bool isTokenSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

void TokenReader::skipWhitespace()
{
    while (m_pos < m_text.size() && isTokenSpace(m_text[m_pos]))
        ++m_pos;
}

// Leading white space is consumed even when the call returns nullopt at the end.
std::optional<std::string> TokenReader::nextToken(size_t maxLength)
{
    skipWhitespace();
    if (atEnd())
        return std::nullopt;
    const size_t start = m_pos;
    while (m_pos < m_text.size() && !isTokenSpace(m_text[m_pos]))
        ++m_pos;
    const size_t length = m_pos - start;
    // Because m_pos is already past the whole token, a cut token leaves no remainder to read.
    return std::string(m_text.substr(start, length < maxLength ? length : maxLength));
}

std::optional<long> TokenReader::nextInt()
{
    return nextIntOfWidth(std::string_view::npos);
}

std::optional<long> TokenReader::nextIntOfWidth(size_t width)
{
    skipWhitespace();
    // The width limit starts after the white space that was skipped. For example, width 2 on "
    // -45" stops after "-4".
    const size_t end = width < m_text.size() - m_pos ? m_pos + width : m_text.size();
    size_t pos = m_pos;
    bool negative = false;
    if (pos < end && (m_text[pos] == '-' || m_text[pos] == '+')) {
        negative = m_text[pos] == '-';
        ++pos;
    }
    const size_t digitsStart = pos;
    long value = 0;
    while (pos < end && m_text[pos] >= '0' && m_text[pos] <= '9') {
        // Digits after the value reaches 1e11 are consumed but not added, so "123456789012345"
        // gives 123456789012.
        if (value < 100000000000L)
            value = value * 10 + (m_text[pos] - '0');
        ++pos;
    }
    // A sign without digits fails and leaves the position after the skipped white space, not after
    // the sign.
    if (pos == digitsStart)
        return std::nullopt;
    m_pos = pos;
    return negative ? -value : value;
}

bool TokenReader::matchLiteral(std::string_view pattern)
{
    for (char expected : pattern) {
        if (isTokenSpace(expected)) {
            skipWhitespace();
            continue;
        }
        if (atEnd() || m_text[m_pos] != expected)
            return false;
        ++m_pos;
    }
    return true;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    // find of an empty pattern matches at every position without advancing, so the loop below
    // would never end.
    if (from.empty())
        return std::string(text);
    std::string result;
    size_t pos = 0;
    // Matches do not overlap and are replaced left to right, so "aaa" with "aa"→"b" gives "ba".
    while (true) {
        const size_t hit = text.find(from, pos);
        if (hit == std::string_view::npos)
            break;
        result.append(text.substr(pos, hit - pos));
        result.append(to);
        pos = hit + from.size();
    }
    result.append(text.substr(pos));
    return result;
}

std::string blanksToUnderscores(std::string_view text)
{
    return replaceAll(text, " ", "_");
}

std::string underscoresToBlanks(std::string_view text)
{
    return replaceAll(text, "_", " ");
}

std::string emptyToNone(std::string_view text)
{
    return text.empty() ? std::string(kNoneToken) : std::string(text);
}

std::string noneToEmpty(std::string_view text)
{
    return text == kNoneToken ? std::string() : std::string(text);
}

}  // namespace quenda
