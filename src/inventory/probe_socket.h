#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>

#include <span>

namespace quenda {

// The Probe and Quick Connect dialogs' own UDP socket: a port chosen by the system on every
// local IPv4 address, a receive buffer large enough for hundreds of answers to one broadcast,
// and every pending datagram read whole on each notification.
class ProbeSocket final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProbeSocket)

public:
    static constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;

    explicit ProbeSocket(QObject* parent = nullptr);

    bool isBound() const { return m_socket.state() == QAbstractSocket::BoundState; }
    quint16 localPort() const { return m_socket.localPort(); }
    bool send(std::span<const uint8_t> bytes, const QHostAddress& address, quint16 port, bool broadcast);

signals:
    void datagramReceived(const QByteArray& datagram, const QHostAddress& sender);

private:
    void drain();

    QUdpSocket m_socket;
};

}  // namespace quenda
