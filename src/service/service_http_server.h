#pragma once

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QTcpServer>

#include <functional>

#include "service/service_api.h"

namespace quenda {

// Limits that keep clients from holding up the event loop the poller and the trap receiver
// share with the server.
struct ConnectionLimits {
    // Bytes a client may send for one request, headers included.
    qint64 requestBytes = 64 * 1024 + 8 * 1024;
    // A connection that sends nothing and receives nothing this long is closed.
    int idleMs = 10000;
    // Connections served at once; further ones are closed as they come.
    int connections = 64;
};

// The listening socket: hands the HTTP server only connections within the limits, and cuts
// off a connection that sends too much (with 413) or stalls.
class GuardedTcpServer final : public QTcpServer {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GuardedTcpServer)

public:
    explicit GuardedTcpServer(ConnectionLimits limits, QObject* parent = nullptr)
        : QTcpServer(parent), m_limits(limits)
    {
    }

    int openConnections() const { return m_open; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    ConnectionLimits m_limits;
    int m_open = 0;
};

// The HTTP side of the service: every request goes to the API by method and path.
class ServiceHttpServer final : public QAbstractHttpServer {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServiceHttpServer)

public:
    ServiceHttpServer(std::function<ApiReply(const ApiRequest&)> handler, ConnectionLimits limits,
                      QObject* parent = nullptr);

    // Listens on the address and port (0: any free port); the port, or 0 on failure.
    quint16 listenOn(const QHostAddress& address, quint16 port);
    QString errorString() const { return m_tcp->errorString(); }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    std::function<ApiReply(const ApiRequest&)> m_handler;
    GuardedTcpServer* m_tcp;
};

}  // namespace quenda
