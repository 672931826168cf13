/*
 * Builds the command for the telnet or SSH tool from the settings lines. Every [IP] in the option
 * text is replaced by the device address, and the result is split into argument words by POSIX
 * quoting rules without expansion. The program line is used verbatim. An empty program line or a
 * split that fails gives no command.
 */
#include "tools/connection_tool_command.h"

namespace quenda {

namespace {

constexpr std::string_view kPlaceholder = "[IP]";

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool escapableInDoubleQuotes(char c)
{
    return c == '$' || c == '`' || c == '"' || c == '\\' || c == '\n';
}

}  // namespace

std::string replaceIpPlaceholder(std::string_view text, std::string_view ip)
{
    std::string result;
    size_t start = 0;
    for (size_t found = text.find(kPlaceholder); found != std::string_view::npos;
         found = text.find(kPlaceholder, start)) {
        result.append(text.substr(start, found - start)).append(ip);
        start = found + kPlaceholder.size();
    }
    result.append(text.substr(start));
    return result;
}

// For example, -p 22 'a b'c yields the three words -p, 22 and "a bc", because quoted and unquoted
// parts join into one word.
std::optional<std::vector<std::string>> splitShellWords(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    // The inWord flag, not whether word is empty, decides whether a word is pushed, so "" or ''
    // still yields an empty argument.
    bool inWord = false;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (isBlank(c)) {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
            ++i;
            continue;
        }
        inWord = true;
        if (c == '\\') {
            if (i + 1 >= text.size())
                return std::nullopt;
            // A backslash followed by a line break is a line continuation, and both characters are
            // dropped.
            if (text[i + 1] != '\n')
                word.push_back(text[i + 1]);
            i += 2;
        } else if (c == '\'') {
            const size_t close = text.find('\'', i + 1);
            if (close == std::string_view::npos)
                return std::nullopt;
            word.append(text.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (c == '"') {
            ++i;
            for (;;) {
                if (i >= text.size())
                    return std::nullopt;
                if (text[i] == '"')
                    break;
                // Inside double quotes a backslash before any other character stays literal, so
                // "a\b" gives a\b.
                if (text[i] == '\\' && i + 1 < text.size() && escapableInDoubleQuotes(text[i + 1])) {
                    if (text[i + 1] != '\n')
                        word.push_back(text[i + 1]);
                    i += 2;
                    continue;
                }
                word.push_back(text[i]);
                ++i;
            }
            ++i;
        } else {
            word.push_back(c);
            ++i;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

std::optional<ToolCommand> connectionToolCommand(ConnectionTool tool, const SettingsLines& settings,
                                                 std::string_view ip)
{
    const bool telnet = tool == ConnectionTool::Telnet;
    // The program line is not split, so a path containing blanks is passed as one program name.
    const std::string& program = settings[telnet ? SettingTelnetPath : SettingSshPath];
    if (program.empty())
        return std::nullopt;
    std::optional<std::vector<std::string>> arguments =
        splitShellWords(replaceIpPlaceholder(settings[telnet ? SettingTelnetOption : SettingSshOption], ip));
    if (!arguments)
        return std::nullopt;
    return ToolCommand{program, std::move(*arguments)};
}

std::string webAddress(std::string_view ip)
{
    return "http://" + std::string(ip);
}

}  // namespace quenda
