/*
 * Reads and writes the credential file, a run of blocks each made of a bracketed head followed by
 * "MAC :", "ID :" and "Password :" lines. parseCredentialFile() walks the file with LineCursor,
 * turning well-formed blocks into entries and keeping every other block verbatim in unreadText.
 * formatCredentialFile() writes the complete entries back, renumbered from 1 with CR LF endings,
 * followed by that kept text. Blanks inside user names and passwords are stored as
 * kCredentialBlank, so each value stays a single token.
 */
#include "inventory/credential_file.h"

#include <algorithm>
#include <optional>

#include "common/mac_text.h"
#include "common/token_reader.h"

namespace quenda {

namespace {

bool isBlankOnly(std::string_view text)
{
    for (char c : text)
        if (!isTokenSpace(c))
            return false;
    return true;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isTokenSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isTokenSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Walks the text line by line; a line ends at LF, and a CR before it belongs to the line end.
class LineCursor final {
public:
    explicit LineCursor(std::string_view text) : m_text(text) {}

    size_t position() const { return m_pos; }
    // Clamped, so moving past the end leaves the cursor at the end rather than beyond it.
    void moveTo(size_t position) { m_pos = std::min(position, m_text.size()); }
    void skipBlankLines()
    {
        while (m_pos < m_text.size()) {
            const size_t end = lineEnd();
            if (!isBlankOnly(m_text.substr(m_pos, end - m_pos)))
                return;
            // The last line has no LF to step over, so the position stops at the end.
            m_pos = end < m_text.size() ? end + 1 : end;
        }
    }
    std::optional<std::string_view> nextLine()
    {
        if (m_pos >= m_text.size())
            return std::nullopt;
        const size_t end = lineEnd();
        const std::string_view line = m_text.substr(m_pos, end - m_pos);
        m_pos = end < m_text.size() ? end + 1 : end;
        return line;
    }

private:
    size_t lineEnd() const
    {
        const size_t end = m_text.find('\n', m_pos);
        return end == std::string_view::npos ? m_text.size() : end;
    }

    std::string_view m_text;
    size_t m_pos = 0;
};

bool isBlockHead(std::string_view line)
{
    line = trimmed(line);
    // Any bracketed line counts as a head, not only a numbered one; e.g. "[ x ]" does.
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// "KEY : value" -> the first token of the value, at most 75 characters; nullopt when the line
// does not start with the key and a colon.
std::optional<std::string> keyedValue(std::string_view line, std::string_view key)
{
    line = trimmed(line);
    // The key must open the line exactly, case included.
    if (line.substr(0, key.size()) != key)
        return std::nullopt;
    TokenReader reader(line.substr(key.size()));
    if (!reader.matchLiteral(" :"))
        return std::nullopt;
    // A key and colon with no token after them give an empty string, not nullopt.
    return reader.nextToken(kMaxCredentialToken).value_or(std::string());
}

std::optional<std::string> keyedLine(LineCursor& cursor, std::string_view key)
{
    const auto line = cursor.nextLine();
    return line ? keyedValue(*line, key) : std::nullopt;
}

enum class BlockKind { Entry, EmptyMac, OutOfShape };

struct Block {
    BlockKind kind = BlockKind::OutOfShape;
    CredentialEntry entry;
};

Block readBlock(LineCursor& cursor)
{
    const auto head = cursor.nextLine();
    if (!head || !isBlockHead(*head))
        return {};
    auto mac = keyedLine(cursor, "MAC");
    // An empty MAC makes the parser stop reading entries and keep everything from here on as text.
    if (mac && mac->empty())
        return {BlockKind::EmptyMac, {}};
    // Each key must be on the line right after the previous one; a missing or misplaced key puts
    // the whole block out of shape.
    auto user = mac ? keyedLine(cursor, "ID") : std::nullopt;
    auto password = user ? keyedLine(cursor, "Password") : std::nullopt;
    if (!password)
        return {};
    return {BlockKind::Entry,
            CredentialEntry{std::move(*mac), decodeCredentialBlanks(*user), decodeCredentialBlanks(*password)}};
}

// Moves the cursor from a block out of shape to the next block head (or the end).
void skipToNextBlockHead(LineCursor& cursor, size_t blockStart, std::string_view text)
{
    LineCursor scan(text.substr(blockStart));
    // The head is stepped over first, so the block's own head is not taken for the next one.
    scan.nextLine();
    size_t headAt = scan.position();
    while (const auto line = scan.nextLine()) {
        if (isBlockHead(*line))
            break;
        // headAt stops at the start of the head line found, so the cursor lands on that head.
        headAt = scan.position();
    }
    cursor.moveTo(blockStart + headAt);
}

}  // namespace

std::string encodeCredentialBlanks(std::string_view value)
{
    return replaceAll(value, " ", kCredentialBlank);
}

std::string decodeCredentialBlanks(std::string_view token)
{
    return replaceAll(token, kCredentialBlank, " ");
}

CredentialFileContents parseCredentialFile(std::string_view text)
{
    CredentialFileContents contents;
    LineCursor cursor(text);
    while (true) {
        cursor.skipBlankLines();
        const size_t blockStart = cursor.position();
        if (blockStart >= text.size())
            break;
        // Once kMaxCredentialEntries are read, the rest is handled like an empty MAC and kept
        // unread up to the end.
        const Block block = contents.entries.size() < kMaxCredentialEntries ? readBlock(cursor) : Block{BlockKind::EmptyMac, {}};
        if (block.kind == BlockKind::Entry) {
            contents.entries.push_back(block.entry);
            continue;
        }
        if (block.kind == BlockKind::EmptyMac) {
            // The rest of the file, including blank lines and later blocks, is kept as one piece.
            contents.unreadText += text.substr(blockStart);
            break;
        }
        // A block out of shape is kept as it stands and the blocks after it are read as usual,
        // so a hand edit in one block never moves another block's values.
        skipToNextBlockHead(cursor, blockStart, text);
        // The out-of-shape block runs from its head up to the next head, trailing blank lines
        // included.
        contents.unreadText += text.substr(blockStart, cursor.position() - blockStart);
    }
    return contents;
}

FormattedCredentials formatCredentialFile(const std::vector<CredentialEntry>& entries, std::string_view unreadText)
{
    FormattedCredentials result;
    size_t number = 0;
    for (const CredentialEntry& entry : entries) {
        // Incomplete entries are counted and left out, and the numbering closes over them; e.g.
        // entries complete, incomplete, complete are written as [1] and [2].
        if (!entry.isComplete()) {
            ++result.skippedIncomplete;
            continue;
        }
        result.text += "\r\n[" + std::to_string(++number) + "]\r\nMAC : " + macForCredentials(entry.mac) +
                       " \r\nID : " + encodeCredentialBlanks(entry.user) +
                       " \r\nPassword : " + encodeCredentialBlanks(entry.password) + " \r\n";
    }
    // Kept text that is only blanks is dropped, so parsing and formatting again does not make the
    // file grow.
    if (!isBlankOnly(unreadText)) {
        result.text += "\r\n";
        result.text += unreadText;
    }
    return result;
}

}  // namespace quenda
