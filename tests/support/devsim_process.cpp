#include "devsim_process.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSignalSpy>

namespace quenda::test {

DevsimProcess::~DevsimProcess()
{
    if (m_process.state() != QProcess::NotRunning)
        stop();
}

QString DevsimProcess::programPath()
{
    return qEnvironmentVariable("QUENDA_BUILD_DIR") + "/src/devsim/quenda-devsim";
}

bool DevsimProcess::start(const QStringList& arguments)
{
    m_process.start(programPath(), arguments);
    if (!m_process.waitForStarted(5000))
        return false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        if (m_process.canReadLine() && m_process.readLine().contains("devices on UDP port"))
            return true;
        if (m_process.state() == QProcess::NotRunning)
            return false;
        m_process.waitForReadyRead(100);
    }
    return false;
}

int DevsimProcess::waitForExit(int milliseconds)
{
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(milliseconds))
        return -1;
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

int DevsimProcess::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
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
    m_errors += m_process.readAllStandardError();
    return m_errors.toStdString();
}

bool DevsimProcess::waitForErrorOutput(const std::string& text, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    QSignalSpy arrivals(&m_process, &QProcess::readyReadStandardError);
    while (errorOutput().find(text) == std::string::npos) {
        const auto left = deadline.remainingTime();
        if (left <= 0 || !arrivals.wait(static_cast<int>(left)))
            return errorOutput().find(text) != std::string::npos;
    }
    return true;
}

}  // namespace quenda::test
