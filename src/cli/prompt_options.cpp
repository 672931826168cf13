/*
 * Pulls the options that answer prompts out of a command's argument list before the command parses
 * it, reading a password file when one is named. takePromptAnswers rewrites the vector in place
 * with the remaining arguments.
 */
#include "cli/prompt_options.h"

#include <fstream>

namespace quenda {

namespace {

constexpr size_t kLongestPasswordLine = 1024;

// The first line of a password file, without its line end; a pipe (such as <(...)) will do.
// Reading stops after 1024 characters, so a file without line ends cannot fill the memory.
std::optional<std::string> readPasswordFile(const std::string& path)
{
    // In binary mode a CRLF file leaves a '\r' before the '\n'; it is removed below.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string line;
    char c = 0;
    while (line.size() < kLongestPasswordLine && file.get(c) && c != '\n')
        line += c;
    // Reaching the end of the file or the length limit is not an error, only a stream failure is.
    // An empty file gives an empty password.
    if (file.bad())
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

}  // namespace

PromptAnswers takePromptAnswers(std::vector<std::string>& arguments,
                                const std::optional<std::string>& environmentPassword)
{
    PromptAnswers answers;
    std::optional<std::string> user;
    std::optional<std::string> password;
    std::optional<std::string> passwordFile;
    std::vector<std::string> rest;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A value option given as the last argument has no value, so it stays in the rest for the
        // command's own parser. A repeated option overwrites the earlier value.
        const bool takesValue = argument == "--user" || argument == "--password" || argument == "--password-file";
        if (argument == "--yes") {
            answers.assumeYes = true;
        } else if (argument == "--reboot") {
            answers.acceptReboot = true;
        } else if (argument == "--trust-moved") {
            answers.trustMoved = true;
        } else if (takesValue && i + 1 < arguments.size()) {
            (argument == "--user" ? user : argument == "--password" ? password : passwordFile) = arguments[++i];
        } else {
            rest.push_back(argument);
        }
    }
    if (!password && passwordFile) {
        password = readPasswordFile(*passwordFile);
        if (!password)
            throw PasswordFileError{*passwordFile};
    }
    if (!password)
        password = environmentPassword;
    // Credentials exist when either part was given; the missing part becomes an empty string.
    if (user || password)
        answers.credentials = Credentials{user.value_or(""), password.value_or("")};
    arguments = std::move(rest);
    return answers;
}

}  // namespace quenda
