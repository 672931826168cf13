#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <string>

namespace quenda::test {

// A program running for the length of a test whose log (standard error) the test waits on:
// `quenda serve`, or a Prometheus server. Ended by SIGTERM to its own pid when the object goes.
class LoggingProcess final {
public:
    LoggingProcess() = default;
    ~LoggingProcess();
    LoggingProcess(const LoggingProcess&) = delete;
    LoggingProcess& operator=(const LoggingProcess&) = delete;

    bool start(const QString& program, const QStringList& arguments);
    // Waits until the text has appeared in the log after the offset; false when it did not
    // come within the time or the process ended.
    bool waitForLog(const QByteArray& text, int milliseconds, qsizetype from = 0);
    // Waits for the process to end by itself; its exit code, or -1.
    int waitForExit(int milliseconds);
    // SIGTERM to its own pid and a wait; the exit code, or -1.
    int stop();
    const QByteArray& log();
    bool isRunning() const { return m_process.state() == QProcess::Running; }

private:
    QProcess m_process;
    QByteArray m_log;
};

struct HttpResult {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// One HTTP request to 127.0.0.1, waited for on the event loop (at most timeoutMs).
HttpResult httpRequest(const QByteArray& method, quint16 port, const QString& path, const QByteArray& body = {},
                       const QByteArray& authorization = {}, int timeoutMs = 10000);

}  // namespace quenda::test
