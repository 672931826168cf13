/*
 * Runs a tool detached inside a terminal emulator chosen by the finder, with the environment
 * ProcessToolLauncher builds for children. Whenever starting fails it records a reason, which
 * failureReason returns. Addresses go to QDesktopServices.
 */
#include "tools/gui/desktop_tool_launcher.h"

#include <QDesktopServices>
#include <QProcess>

#include <utility>

#include "tools/process_tool_launcher.h"

namespace quenda {

DesktopToolLauncher::DesktopToolLauncher(TerminalEmulatorFinder finder) : m_finder(std::move(finder)) {}

bool DesktopToolLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    // The reason is cleared on each call, so failureReason describes only the latest attempt.
    m_failure.clear();
    const std::optional<TerminalEmulator> terminal = m_finder.find();
    if (!terminal) {
        m_failure = "no terminal emulator to run it in was found (tried " + m_finder.candidates().join(", ") +
                    "; set TERMINAL to one)";
        return false;
    }
    QProcess process;
    process.setProgram(terminal->program);
    process.setArguments(TerminalEmulatorFinder::wrappedArguments(*terminal, program, arguments));
    // The terminal and the tool in it must not inherit the password the console was given.
    process.setProcessEnvironment(ProcessToolLauncher::childEnvironment());
    // startDetached does not wait for the terminal, and the local QProcess going out of scope
    // leaves the detached process running.
    if (process.startDetached())
        return true;
    m_failure = "the terminal emulator " + terminal->program + " could not be started";
    return false;
}

bool DesktopToolLauncher::openUrl(const QUrl& url)
{
    m_failure.clear();
    // A failed openUrl records no reason, so the caller composes its own message.
    return QDesktopServices::openUrl(url);
}

}  // namespace quenda
