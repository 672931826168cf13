#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quenda {

// Formatted reading of the program's text files: runs of non-blank characters ("tokens")
// separated by white space, with scanf-like literal matching. Never reads past the text.
class TokenReader final {
public:
    explicit TokenReader(std::string_view text) : m_text(text) {}
    // The reader keeps a view of the text: a temporary string would leave it dangling.
    explicit TokenReader(std::string&&) = delete;
    explicit TokenReader(const char* text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    size_t position() const { return m_pos; }
    void skipWhitespace();

    // The next token, at most maxLength characters kept (the rest of an overlong token is
    // consumed and dropped). nullopt at the end of the text.
    std::optional<std::string> nextToken(size_t maxLength = std::string::npos);

    // Reads an optionally signed decimal integer after white space; nullopt if none.
    std::optional<long> nextInt();
    // As nextInt, reading at most width characters (sign included), like a "%2d" field.
    std::optional<long> nextIntOfWidth(size_t width);

    // Matches a pattern literal: white space in the pattern matches any run of white space
    // (including none), other characters must match exactly. On failure the position is
    // left where matching stopped and false is returned.
    bool matchLiteral(std::string_view pattern);

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

bool isTokenSpace(char c);

// Field conventions of the token files.
std::string blanksToUnderscores(std::string_view text);
std::string underscoresToBlanks(std::string_view text);
inline constexpr std::string_view kNoneToken = "<none>";
std::string emptyToNone(std::string_view text);
std::string noneToEmpty(std::string_view text);
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace quenda
