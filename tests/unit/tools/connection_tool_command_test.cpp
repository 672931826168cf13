/*
 * Checks how option text from the settings becomes the program and argument list that launches the
 * telnet or ssh tool for one address. The text is split into words like a shell does, but without
 * expansion. The literal [IP] placeholder is replaced by the address. A missing program or a quote
 * left open means no command at all.
 */
#include <gtest/gtest.h>

#include "tools/connection_tool_command.h"

using namespace quenda;

namespace {

using Words = std::vector<std::string>;

TEST(ShellWords, SplitLikeAShellWithoutExpansion)
{
    // Quotes group words and join with text next to them, so a"b c"d becomes one word. Inside
    // double quotes only \" loses its backslash, so \n stays two characters. Single quotes keep
    // backslashes, and $HOME is never expanded. Empty quotes still make an empty word, while blank
    // text makes no words.
    const std::pair<const char*, Words> cases[] = {
        {"-x 10.0.0.5 23", {"-x", "10.0.0.5", "23"}},
        {"", {}},
        {"   ", {}},
        {"  a \t b  ", {"a", "b"}},
        {"'a b' c", {"a b", "c"}},
        {"\"a b\"", {"a b"}},
        {"a\\ b", {"a b"}},
        {"\"\" ''", {"", ""}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"say \\\"hi\\\"\"", {"say \"hi\""}},
        {"\"a\\nb\"", {"a\\nb"}},
        {"'a\\b' \"$HOME\"", {"a\\b", "$HOME"}},
        {"-o 'ProxyCommand=nc %h %p' admin@10.0.0.5", {"-o", "ProxyCommand=nc %h %p", "admin@10.0.0.5"}},
    };
    for (const auto& [text, words] : cases) {
        const auto split = splitShellWords(text);
        ASSERT_TRUE(split.has_value()) << text;
        EXPECT_EQ(*split, words) << text;
    }
    // An unclosed quote, or a trailing backslash, gives no result rather than a partial split. In
    // the last case the backslash escapes the closing double quote, so that quote counts as
    // unclosed.
    for (const char* unclosed : {"'abc", "a \"b c", "abc\\", "\"abc\\\""})
        EXPECT_FALSE(splitShellWords(unclosed).has_value()) << unclosed;
}

TEST(ConnectionToolCommand, PlaceholderReplacedThenSplit)
{
    EXPECT_EQ(replaceIpPlaceholder("-x [IP] 23", "10.0.0.5"), "-x 10.0.0.5 23");
    // Every exact occurrence is replaced, and matching is case sensitive. "[ip]" and the unclosed
    // "[IP" stay as they were, and in "[[IP]]" only the inner five characters are replaced.
    EXPECT_EQ(replaceIpPlaceholder("[IP]:[IP]", "10.0.0.5"), "10.0.0.5:10.0.0.5");
    EXPECT_EQ(replaceIpPlaceholder("-v [ip] [IP", "10.0.0.5"), "-v [ip] [IP");
    EXPECT_EQ(replaceIpPlaceholder("[[IP]]", "1.2.3.4"), "[1.2.3.4]");

    SettingsLines settings;
    // The program path is taken whole, so its space does not split it.
    settings[SettingTelnetPath] = "/opt/my tools/telnet";
    settings[SettingTelnetOption] = "-x [IP] 23";
    settings[SettingSshPath] = "/usr/bin/ssh";
    // Quoting the placeholder keeps the replaced address as a single word.
    settings[SettingSshOption] = "-l admin '[IP]'";
    EXPECT_EQ(connectionToolCommand(ConnectionTool::Telnet, settings, "10.0.0.5"),
              (ToolCommand{"/opt/my tools/telnet", {"-x", "10.0.0.5", "23"}}));
    EXPECT_EQ(connectionToolCommand(ConnectionTool::Ssh, settings, "10.0.0.5"),
              (ToolCommand{"/usr/bin/ssh", {"-l", "admin", "10.0.0.5"}}));

    // Not configured: no program, or an option text with a quote left open.
    settings[SettingSshPath] = "";
    // An empty program path counts as not configured.
    EXPECT_FALSE(connectionToolCommand(ConnectionTool::Ssh, settings, "10.0.0.5").has_value());
    settings[SettingTelnetOption] = "-x '[IP]";
    EXPECT_FALSE(connectionToolCommand(ConnectionTool::Telnet, settings, "10.0.0.5").has_value());
    EXPECT_EQ(webAddress("10.0.0.5"), "http://10.0.0.5");
}

}  // namespace
