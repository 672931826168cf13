#include "inventory/credential_file.h"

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
    void skipBlankLines()
    {
        while (m_pos < m_text.size()) {
            const size_t end = lineEnd();
            if (!isBlankOnly(m_text.substr(m_pos, end - m_pos)))
                return;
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
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// "KEY : value" -> the first token of the value, at most 75 characters; nullopt when the line
// does not start with the key and a colon.
std::optional<std::string> keyedValue(std::string_view line, std::string_view key)
{
    line = trimmed(line);
    if (line.substr(0, key.size()) != key)
        return std::nullopt;
    TokenReader reader(line.substr(key.size()));
    if (!reader.matchLiteral(" :"))
        return std::nullopt;
    return reader.nextToken(kMaxCredentialToken).value_or(std::string());
}

std::optional<std::string> keyedLine(LineCursor& cursor, std::string_view key)
{
    const auto line = cursor.nextLine();
    return line ? keyedValue(*line, key) : std::nullopt;
}

std::optional<CredentialEntry> readBlock(LineCursor& cursor)
{
    const auto head = cursor.nextLine();
    if (!head || !isBlockHead(*head))
        return std::nullopt;
    auto mac = keyedLine(cursor, "MAC");
    if (!mac || mac->empty())
        return std::nullopt;
    auto user = keyedLine(cursor, "ID");
    if (!user)
        return std::nullopt;
    auto password = keyedLine(cursor, "Password");
    if (!password)
        return std::nullopt;
    return CredentialEntry{std::move(*mac), decodeCredentialBlanks(*user), decodeCredentialBlanks(*password)};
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
        std::optional<CredentialEntry> entry;
        if (contents.entries.size() < kMaxCredentialEntries)
            entry = readBlock(cursor);
        if (!entry) {
            contents.unreadText = std::string(text.substr(blockStart));
            break;
        }
        contents.entries.push_back(std::move(*entry));
    }
    return contents;
}

FormattedCredentials formatCredentialFile(const std::vector<CredentialEntry>& entries, std::string_view unreadText)
{
    FormattedCredentials result;
    size_t number = 0;
    for (const CredentialEntry& entry : entries) {
        if (!entry.isComplete()) {
            ++result.skippedIncomplete;
            continue;
        }
        result.text += "\r\n[" + std::to_string(++number) + "]\r\nMAC : " + macForCredentials(entry.mac) +
                       " \r\nID : " + encodeCredentialBlanks(entry.user) +
                       " \r\nPassword : " + encodeCredentialBlanks(entry.password) + " \r\n";
    }
    if (!isBlankOnly(unreadText)) {
        result.text += "\r\n";
        result.text += unreadText;
    }
    return result;
}

}  // namespace quenda
