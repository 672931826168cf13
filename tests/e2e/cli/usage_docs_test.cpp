/*
 * Checks usageOptions on sample usage texts. It then checks that the bash completion script and
 * manual page built into packaging/ cover each command of cliCommands(). Every command must be
 * offered as a word, its completion branch must list each option of its usage text, and the manual
 * page must have an entry for it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cli/cli_command.h"
#include "cli/usage_docs.h"

using namespace quenda;

namespace {

std::string builtFile(const std::string& name)
{
    const char* build = std::getenv("QUENDA_BUILD_DIR");
    // Without QUENDA_BUILD_DIR the path is relative to the current folder; a file that cannot be
    // opened yields an empty string, which the test then asserts against.
    std::ifstream file(std::string(build ? build : ".") + "/packaging/" + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(UsageDocs, TheOptionsOfAUsageText)
{
    struct Case {
        const char* usage;
        std::vector<std::string> options;
    };
    // Options come out once each, in order of first appearance, and a bare -- is not an option.
    const Case cases[] = {
        {"", {}},
        {"DEVICE [--class N [--port P]] [--json]", {"--class", "--port", "--json"}},
        {"[--json | --csv]", {"--json", "--csv"}},
        {"DEVICE [--user U --password P] [--password-file FILE | --password P]", {"--user", "--password", "--password-file"}},
        {"a -- b --", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(usageOptions(c.usage), c.options) << c.usage;
}

TEST(UsageDocs, TheInstalledCompletionAndManualPageCoverEveryCommand)
{
    const std::string completion = builtFile("quenda");
    const std::string man = builtFile("quenda.1");
    ASSERT_FALSE(completion.empty()) << "the build writes packaging/quenda";
    ASSERT_FALSE(man.empty()) << "the build writes packaging/quenda.1";
    EXPECT_NE(completion.find("complete -o default -F _quenda quenda"), std::string::npos);
    const size_t first = completion.find("'') words=\"");
    ASSERT_NE(first, std::string::npos);
    const size_t wordsStart = first + std::string("'') words=\"").size();
    // Spaces are added at both ends so each command name is matched as a whole word.
    const std::string commandWords = " " + completion.substr(wordsStart, completion.find('"', wordsStart) - wordsStart) + " ";
    for (const CliCommand& command : cliCommands()) {
        const std::string name(command.name);
        EXPECT_NE(commandWords.find(" " + name + " "), std::string::npos) << name << " is offered as a command";
        const size_t branch = completion.find("        " + name + ") words=\"");
        ASSERT_NE(branch, std::string::npos) << name << " has its options";
        const std::string words = completion.substr(branch, completion.find('\n', branch) - branch);
        for (const std::string& option : usageOptions(command.usage))
            EXPECT_NE(words.find(option), std::string::npos) << name << " " << option;
        std::string shown;  // as the page writes it: hyphens escaped
        // The manual page escapes hyphens, so a-b is looked for as a\-b.
        for (char c : name)
            shown += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(man.find(".TP\n\\fB" + shown + "\\fR"), std::string::npos) << name << " is in the manual page";
    }
}

}  // namespace
