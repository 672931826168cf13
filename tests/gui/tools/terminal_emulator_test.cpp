/*
 * Checks how TerminalEmulatorFinder picks a terminal and wraps a command for it, using a fake
 * locator so the results do not depend on what the machine has installed. A table of cases pairs
 * the user's terminal choice and a set of installed names with the expected program and arguments.
 * A second test gives DesktopToolLauncher a finder that finds nothing and reads the reason it
 * reports.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "tools/gui/desktop_tool_launcher.h"
#include "tools/terminal_emulator.h"

using namespace quenda;

namespace {

// Finds only the programs named, in /usr/bin.
TerminalEmulatorFinder::Locate installed(QSet<QString> programs)
{
    // The set is captured by copy; an empty QString is how the locator says the name is not
    // installed.
    return [programs](const QString& name) { return programs.contains(name) ? "/usr/bin/" + name : QString(); };
}

TEST(TerminalEmulator, TheFirstOneFoundRunsTheCommand)
{
    struct Case {
        const char* what;
        QString terminalVariable;
        QSet<QString> programs;
        QStringList expected;  // program, then the arguments for "telnet 10.0.0.1"
    };
    // The cases fix each argument style: kitty takes the command as is, gnome-terminal uses "--",
    // xfce4-terminal "-x", and x-terminal-emulator, xterm and an unknown user-named program "-e".
    // When the named one is missing, x-terminal-emulator comes before xterm.
    const Case cases[] = {
        {"the user's choice first", "kitty", {"kitty", "xterm", "x-terminal-emulator"},
         {"/usr/bin/kitty", "telnet", "10.0.0.1"}},
        {"the user's choice not there", "nosuch", {"xterm", "x-terminal-emulator"},
         {"/usr/bin/x-terminal-emulator", "-e", "telnet", "10.0.0.1"}},
        {"the system's default", "", {"x-terminal-emulator", "xterm"},
         {"/usr/bin/x-terminal-emulator", "-e", "telnet", "10.0.0.1"}},
        {"a desktop's own", "", {"gnome-terminal", "xterm"}, {"/usr/bin/gnome-terminal", "--", "telnet", "10.0.0.1"}},
        {"another desktop's own", "", {"xfce4-terminal"}, {"/usr/bin/xfce4-terminal", "-x", "telnet", "10.0.0.1"}},
        {"the last resort", "", {"xterm"}, {"/usr/bin/xterm", "-e", "telnet", "10.0.0.1"}},
        {"an unknown one named by the user", "myterm", {"myterm"}, {"/usr/bin/myterm", "-e", "telnet", "10.0.0.1"}},
    };
    for (const Case& c : cases) {
        // An empty terminalVariable means the user named no terminal, so only the built-in order
        // applies.
        const auto terminal = TerminalEmulatorFinder(c.terminalVariable, installed(c.programs)).find();
        ASSERT_TRUE(terminal) << c.what;
        // The expected list starts with the program, so the found program is put in front of the
        // wrapped arguments.
        EXPECT_EQ(QStringList{terminal->program} +
                      TerminalEmulatorFinder::wrappedArguments(*terminal, "telnet", {"10.0.0.1"}),
                  c.expected)
            << c.what;
    }
}

TEST(TerminalEmulator, NoneFoundIsReportedWithWhatWasTried)
{
    const TerminalEmulatorFinder finder("myterm", installed({}));
    EXPECT_FALSE(finder.find());
    DesktopToolLauncher launcher(finder);
    // With no terminal found, startDetached fails instead of starting telnet without a terminal.
    EXPECT_FALSE(launcher.startDetached("telnet", {"10.0.0.1"}));
    const QString reason = launcher.failureReason();
    // The reason must list every name tried and the variable, so the user knows what to install or
    // set.
    for (const char* tried : {"myterm", "x-terminal-emulator", "gnome-terminal", "konsole", "xterm"})
        EXPECT_TRUE(reason.contains(tried)) << reason.toStdString();
    EXPECT_TRUE(reason.contains("TERMINAL")) << reason.toStdString();
}

}  // namespace
