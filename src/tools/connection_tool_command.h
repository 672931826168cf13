#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_lines.h"

namespace quenda {

enum class ConnectionTool { Telnet, Ssh };

// A program and the arguments it is started with.
struct ToolCommand {
    std::string program;
    std::vector<std::string> arguments;

    bool operator==(const ToolCommand&) const = default;
};

// The text with every "[IP]" replaced by the address.
std::string replaceIpPlaceholder(std::string_view text, std::string_view ip);

// Splits an argument text into arguments the way a POSIX shell splits words, without any
// expansion: blanks separate arguments; single quotes keep everything up to the next one;
// double quotes keep blanks, and a backslash in them escapes only $ ` " \ and a line break;
// outside quotes a backslash escapes the next character. "" and '' give an empty argument.
// nullopt for a quote that is not closed or a backslash at the very end.
std::optional<std::vector<std::string>> splitShellWords(std::string_view text);

// The telnet or SSH program (settings line 3 or 5) with its option text (line 4 or 6) for a
// device: "[IP]" replaced, then split into arguments. nullopt when the tool is not configured:
// the program line is empty or its option text cannot be split.
std::optional<ToolCommand> connectionToolCommand(ConnectionTool tool, const SettingsLines& settings,
                                                 std::string_view ip);

// The web interface's address of a device: "http://" followed by the IP text.
std::string webAddress(std::string_view ip);

}  // namespace quenda
