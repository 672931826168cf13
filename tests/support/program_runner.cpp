/*
 * Runs the built programs as child processes and gathers what they leave behind. runProgram feeds
 * standard input and reads both output pipes. runWithTerminalStderr hands standard error to a raw
 * pseudo-terminal and drains it after the child ends. Both kill a child that outlives timeoutMs
 * and then report status -1.
 */
#include "support/program_runner.h"

#include <QProcess>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace quenda::test {

QString programPath(const QString& name)
{
    const QString build = qEnvironmentVariable("QUENDA_BUILD_DIR", "build");
    if (name == "quenda")
        return build + "/src/cli/quenda";
    if (name == "quenda-devsim")
        return build + "/src/devsim/quenda-devsim";
    // Any name other than the two above, not just quenda-manager, gives the GUI program's path.
    return build + "/src/app/gui/quenda-manager";
}

ProgramResult runProgram(const QString& name, const QStringList& arguments, const QByteArray& input, int timeoutMs)
{
    QProcess process;
    process.start(programPath(name), arguments);
    if (!process.waitForStarted(timeoutMs))
        return {};
    process.write(input);
    // End of file on stdin lets a program that reads its input to the end finish.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

TerminalRunResult runWithTerminalStderr(const QString& name, const QStringList& arguments, int timeoutMs)
{
    int terminal = -1;
    int errSide = -1;
    termios raw{};
    cfmakeraw(&raw);
    if (openpty(&terminal, &errSide, nullptr, &raw, nullptr) != 0)
        return {};
    QProcess process;
    // Runs in the child before exec, so only the child's stderr goes to the terminal; its stdout
    // stays a pipe.
    process.setChildProcessModifier([errSide] { ::dup2(errSide, STDERR_FILENO); });
    process.start(programPath(name), arguments);
    const bool finished = process.waitForFinished(timeoutMs);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    ::close(errSide);
    ::fcntl(terminal, F_SETFL, O_NONBLOCK);
    TerminalRunResult result;
    char buffer[4096];
    for (ssize_t n = 0; (n = ::read(terminal, buffer, sizeof buffer)) > 0;)
        result.terminal.append(buffer, static_cast<size_t>(n));
    ::close(terminal);
    result.status = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.pipedErr = process.readAllStandardError();
    return result;
}

}  // namespace quenda::test
