/*
 * Serves the API over HTTP through a guarded listening socket. GuardedTcpServer adopts each
 * connection and aborts those beyond the connection limit. It restarts an idle timer on every read
 * and write, and once the bytes received since the last answer exceed the request limit it answers
 * 413 and disconnects. Only accepted sockets reach the HTTP server through addPendingConnection.
 * ServiceHttpServer binds to that socket after a successful listen, turns each parsed request into
 * an ApiRequest for the handler and writes the handler's reply.
 */
#include "service/service_http_server.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace quenda {

namespace {

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    case QHttpServerRequest::Method::Connect: return "CONNECT";
    case QHttpServerRequest::Method::Trace: return "TRACE";
    default: return "UNKNOWN";
    }
}

// The one answer written outside the HTTP server: the request is cut off before it is whole.
void refuseTooLarge(QTcpSocket* socket)
{
    // Content-Length is taken from the body itself, so the header always matches what follows.
    const QByteArray body = R"({"errors":[{"status":413,"message":"the request is larger than 64 KiB"}]})" "\n";
    socket->write("HTTP/1.1 413 Payload Too Large\r\nContent-Type: application/json\r\nConnection: close\r\n"
                  "Content-Length: " +
                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
    socket->disconnectFromHost();
}

}  // namespace

void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QTcpSocket(this);
    // A descriptor that cannot be adopted is dropped before it is counted against the limit.
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // With the default limit of 64, a 65th concurrent connection is aborted at once; m_open counts
    // only accepted connections.
    if (m_open >= m_limits.connections) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++m_open;
    // The slot is freed when the socket is destroyed, whichever path deletes it.
    connect(socket, &QObject::destroyed, this, [this] { --m_open; });
    // Parented to the socket, so the timer goes away with it.
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    idle->start(m_limits.idleMs);
    connect(idle, &QTimer::timeout, socket, &QTcpSocket::abort);
    // Bytes received since the last answer went out; connected before the HTTP server's own
    // handler, so an oversized request is cut off before it is parsed.
    auto* received = new qint64(0);
    connect(socket, &QObject::destroyed, socket, [received] { delete received; });
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, idle, received] {
        idle->start(m_limits.idleMs);
        *received += socket->bytesAvailable();
        // With the defaults the allowance is 73,728 bytes (64 KiB body plus 8 KiB headers); at
        // 73,729 the bytes are drained with readAll so the parser never sees them, and the 413
        // goes out.
        if (*received > m_limits.requestBytes) {
            socket->readAll();
            refuseTooLarge(socket);
        }
    });
    // Any answer written resets the count, so each request on a kept-alive connection gets a fresh
    // allowance.
    connect(socket, &QTcpSocket::bytesWritten, socket, [this, idle, received] {
        idle->start(m_limits.idleMs);
        *received = 0;
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    addPendingConnection(socket);
}

ServiceHttpServer::ServiceHttpServer(std::function<ApiReply(const ApiRequest&)> handler, ConnectionLimits limits,
                                     QObject* parent)
    : QAbstractHttpServer(parent), m_handler(std::move(handler)), m_tcp(new GuardedTcpServer(limits, this))
{
}

quint16 ServiceHttpServer::listenOn(const QHostAddress& address, quint16 port)
{
    if (!m_tcp->listen(address, port))
        return 0;
    // The HTTP server is bound only after listen succeeds; on failure it stays unbound and 0 is
    // returned.
    bind(m_tcp);
    return m_tcp->serverPort();
}

bool ServiceHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    ApiRequest api{methodName(request.method()), request.url().path(), request.value("authorization"), request.body(),
                   request.remoteAddress()};
    const ApiReply reply = m_handler(api);
    QHttpServerResponder responder = makeResponder(request, socket);
    // A HEAD request gets the status and content type of the GET answer, but an empty body.
    responder.write(api.method == "HEAD" ? QByteArray() : reply.body, reply.contentType,
                    static_cast<QHttpServerResponder::StatusCode>(reply.status));
    return true;
}

void ServiceHttpServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const ApiReply reply = errorReply(404, "no such document: " + request.url().path());
    makeResponder(request, socket).write(reply.body, reply.contentType,
                                         static_cast<QHttpServerResponder::StatusCode>(reply.status));
}

}  // namespace quenda
