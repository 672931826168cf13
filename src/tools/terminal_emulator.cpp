/*
 * Picks a terminal emulator to run console programs in. The candidate names are $TERMINAL, when
 * set, followed by a fixed list. Each name goes through the locate function, and the first one
 * that resolves wins. The arguments that introduce the command are chosen by the program's base
 * name, and names not in the list get "-e".
 */
#include "tools/terminal_emulator.h"

#include <QStandardPaths>

#include <utility>

namespace quenda {

namespace {

struct KnownEmulator {
    const char* name;
    QStringList prefix;
};

// How each emulator is told the command to run: most take "-e" and the command's words.
const std::vector<KnownEmulator>& knownEmulators()
{
    static const std::vector<KnownEmulator> emulators{
        {"x-terminal-emulator", {"-e"}}, {"gnome-terminal", {"--"}}, {"konsole", {"-e"}},
        {"xfce4-terminal", {"-x"}},      {"mate-terminal", {"-x"}},  {"lxterminal", {"-e"}},
        {"qterminal", {"-e"}},           {"terminator", {"-x"}},     {"tilix", {"-e"}},
        {"alacritty", {"-e"}},           {"kitty", {}},              {"foot", {}},
        {"urxvt", {"-e"}},               {"xterm", {"-e"}},
    };
    return emulators;
}

QStringList prefixFor(const QString& program)
{
    // Only the part after the last slash counts, so "/opt/bin/kitty" gets kitty's empty prefix.
    const QString name = program.section('/', -1);
    for (const KnownEmulator& emulator : knownEmulators())
        if (name == emulator.name)
            return emulator.prefix;
    return {"-e"};
}

}  // namespace

TerminalEmulatorFinder::TerminalEmulatorFinder(QString terminalVariable, Locate locate)
    : m_terminalVariable(std::move(terminalVariable)), m_locate(std::move(locate))
{
    if (!m_locate)
        m_locate = [](const QString& name) {
            // A name containing a slash is taken as a path without checking that it exists; other
            // names are searched in PATH.
            return name.contains('/') ? name : QStandardPaths::findExecutable(name);
        };
}

QStringList TerminalEmulatorFinder::candidates() const
{
    QStringList names;
    // A variable holding only blanks counts as unset; otherwise its trimmed value is used.
    if (!m_terminalVariable.trimmed().isEmpty())
        names << m_terminalVariable.trimmed();
    for (const KnownEmulator& emulator : knownEmulators())
        names << emulator.name;
    return names;
}

std::optional<TerminalEmulator> TerminalEmulatorFinder::find() const
{
    for (const QString& name : candidates()) {
        const QString path = m_locate(name);
        if (!path.isEmpty())
            return TerminalEmulator{path, prefixFor(name)};
    }
    return std::nullopt;
}

QStringList TerminalEmulatorFinder::wrappedArguments(const TerminalEmulator& terminal, const QString& program,
                                                     const QStringList& arguments)
{
    // For example gnome-terminal with ssh and {"host"} gives {"--", "ssh", "host"}; the emulator's
    // own path is not part of the list.
    return terminal.commandPrefix + QStringList{program} + arguments;
}

}  // namespace quenda
