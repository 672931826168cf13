/*
 * LoggingProcess runs one child program with its standard output sent to the null device and its
 * standard error collected into a growing log, which log() tops up from the pipe each time it is
 * called. waitForLog runs a local event loop until the text turns up, the process finishes or the
 * deadline passes. stop and the destructor end the child with SIGTERM to its pid and then wait.
 * httpRequest sends one request through a QNetworkAccessManager and likewise waits on a local
 * event loop, for the reply or for the timeout.
 */
#include "serve_process.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <csignal>

namespace quenda::test {

LoggingProcess::~LoggingProcess()
{
    // Gives the SIGTERM up to 10 s to end the process, then uses kill() and waits again.
    if (m_process.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
}

bool LoggingProcess::start(const QString& program, const QStringList& arguments)
{
    // Standard error is made the read channel so the log follows it.
    m_process.setReadChannel(QProcess::StandardError);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(program, arguments);
    return m_process.waitForStarted(10000);
}

const QByteArray& LoggingProcess::log()
{
    m_log += m_process.readAllStandardError();
    return m_log;
}

// Text already in the log counts at once. The last check after the loop catches output that no
// readyRead handler saw, such as what was left when the process finished.
bool LoggingProcess::waitForLog(const QByteArray& text, int milliseconds, qsizetype from)
{
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool found = log().indexOf(text, from) >= 0;
    if (found)
        return true;
    QObject::connect(&m_process, &QProcess::readyReadStandardError, &loop, [&] {
        if (log().indexOf(text, from) >= 0) {
            found = true;
            loop.quit();
        }
    });
    QObject::connect(&m_process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(milliseconds);
    loop.exec();
    return found || log().indexOf(text, from) >= 0;
}

int LoggingProcess::waitForExit(int milliseconds)
{
    if (!m_process.waitForFinished(milliseconds))
        return -1;
    log();
    // -1 also for a crash, not only for a timeout.
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

int LoggingProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
    return waitForExit(10000);
}

HttpResult httpRequest(const QByteArray& method, quint16 port, const QString& path, const QByteArray& body,
                       const QByteArray& authorization, int timeoutMs)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QString("http://127.0.0.1:%1%2").arg(port).arg(path)));
    if (!authorization.isEmpty())
        request.setRawHeader("Authorization", authorization);
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* reply = manager.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    loop.exec();
    HttpResult result;
    if (reply->isFinished()) {
        // With no HTTP reply at all, as on a refused connection, the attribute is empty and toInt
        // gives 0. On a timeout every field keeps its default.
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        result.body = reply->readAll();
    }
    reply->deleteLater();
    return result;
}

}  // namespace quenda::test
