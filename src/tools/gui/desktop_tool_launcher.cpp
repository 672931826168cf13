#include "tools/gui/desktop_tool_launcher.h"

#include <QDesktopServices>
#include <QProcess>

#include <utility>

namespace quenda {

DesktopToolLauncher::DesktopToolLauncher(TerminalEmulatorFinder finder) : m_finder(std::move(finder)) {}

bool DesktopToolLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    m_failure.clear();
    const std::optional<TerminalEmulator> terminal = m_finder.find();
    if (!terminal) {
        m_failure = "no terminal emulator to run it in was found (tried " + m_finder.candidates().join(", ") +
                    "; set TERMINAL to one)";
        return false;
    }
    if (QProcess::startDetached(terminal->program, TerminalEmulatorFinder::wrappedArguments(*terminal, program, arguments)))
        return true;
    m_failure = "the terminal emulator " + terminal->program + " could not be started";
    return false;
}

bool DesktopToolLauncher::openUrl(const QUrl& url)
{
    m_failure.clear();
    return QDesktopServices::openUrl(url);
}

}  // namespace quenda
