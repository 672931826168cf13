/*
 * Starts the quenda-devsim program, directly or through a launcher, and blocks until its standard
 * output prints the ready line, the process ends or the deadline passes. Standard output is
 * consumed line by line only while start() waits. Standard error is accumulated in m_errors, so
 * every read sees all the error text so far. stop() and the destructor end a running process with
 * terminate, then kill.
 */
#include "devsim_process.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>

namespace quenda::test {

DevsimProcess::~DevsimProcess()
{
    if (m_process.state() != QProcess::NotRunning)
        stop();
}

QString DevsimProcess::programPath()
{
    // An unset QUENDA_BUILD_DIR leaves just "/src/devsim/quenda-devsim".
    return qEnvironmentVariable("QUENDA_BUILD_DIR") + "/src/devsim/quenda-devsim";
}

bool DevsimProcess::start(const QStringList& arguments, int milliseconds, const QStringList& launcher)
{
    if (launcher.isEmpty())
        m_process.start(programPath(), arguments);
    else
        m_process.start(launcher.front(), launcher.mid(1) + QStringList{programPath()} + arguments);
    if (!m_process.waitForStarted(5000))
        return false;
    // The ready line may already be buffered before any signal could be caught.
    if (readReadyLine())
        return true;
    // The ready line, the end of the process or the deadline ends the wait, whichever comes first.
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    // The loop returns 0 for the deadline or the end of the process, and 1 only for the ready
    // line.
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&loop] { loop.exit(0); });
    QObject::connect(&m_process, &QProcess::finished, &loop, [&loop] { loop.exit(0); });
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &loop, [this, &loop] {
        if (readReadyLine())
            loop.exit(1);
    });
    deadline.start(milliseconds);
    return loop.exec() == 1;
}

bool DevsimProcess::readReadyLine()
{
    // Only complete lines are read. Lines without the ready text are consumed and dropped.
    while (m_process.canReadLine())
        if (m_process.readLine().contains("devices on UDP port"))
            return true;
    return false;
}

int DevsimProcess::waitForExit(int milliseconds)
{
    // -1 when the wait times out or the process crashed.
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(milliseconds))
        return -1;
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

int DevsimProcess::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        // When terminate is not honoured within five seconds, the process is killed and -1
        // returned whatever its exit.
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
            return -1;
        }
    }
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

std::string DevsimProcess::errorOutput()
{
    // readAllStandardError empties QProcess's buffer, so m_errors keeps the whole history.
    m_errors += m_process.readAllStandardError();
    return m_errors.toStdString();
}

bool DevsimProcess::waitForErrorOutput(const std::string& text, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    QSignalSpy arrivals(&m_process, &QProcess::readyReadStandardError);
    // Each pass waits for new error output within what remains of the deadline. It checks once
    // more before giving up.
    while (errorOutput().find(text) == std::string::npos) {
        const auto left = deadline.remainingTime();
        if (left <= 0 || !arrivals.wait(static_cast<int>(left)))
            return errorOutput().find(text) != std::string::npos;
    }
    return true;
}

}  // namespace quenda::test
