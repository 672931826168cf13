#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quenda {

// A terminal emulator and the arguments before the command it is to run in its window.
struct TerminalEmulator {
    QString program;
    QStringList commandPrefix;
};

// Finds the terminal emulator that telnet and SSH run in, so that starting them from the
// window shows something: $TERMINAL, then x-terminal-emulator, then common emulators.
class TerminalEmulatorFinder final {
public:
    // The program's full path, or empty when it is not found (PATH by default).
    using Locate = std::function<QString(const QString& name)>;

    explicit TerminalEmulatorFinder(QString terminalVariable, Locate locate = {});

    std::optional<TerminalEmulator> find() const;
    // The names looked for, in order (for the message when none is found).
    QStringList candidates() const;
    // The program and arguments that run the command inside the emulator.
    static QStringList wrappedArguments(const TerminalEmulator& terminal, const QString& program,
                                        const QStringList& arguments);

private:
    QString m_terminalVariable;
    Locate m_locate;
};

}  // namespace quenda
