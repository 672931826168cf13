#pragma once

#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>

#include <cstdint>
#include <span>

namespace quenda {

// Where requests go out.
class DatagramSink {
public:
    virtual ~DatagramSink() = default;
    virtual bool sendDatagram(std::span<const uint8_t> bytes, const QHostAddress& address, quint16 port) = 0;
    // The same, out through one network interface (its index); 0 lets the routing choose.
    // A sink that has no interfaces of its own sends as sendDatagram does.
    virtual bool sendDatagramVia(std::span<const uint8_t> bytes, const QHostAddress& address, quint16 port,
                                 int interfaceIndex)
    {
        (void)interfaceIndex;
        return sendDatagram(bytes, address, port);
    }
};

// A UDP socket on a port chosen by the system, on every local interface, that reports each
// datagram as it arrives with the index of the interface it arrived on (0 when unknown): the
// main window's, and the Probe and Quick Connect dialogs' own. Its receive buffer is large and
// every pending datagram is read on each notification, so hundreds of devices answering one
// broadcast at once are not lost.
class ManagementSocket final : public QObject, public DatagramSink {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ManagementSocket)

public:
    static constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;
    static constexpr qint64 kMaxDatagram = 65536;

    explicit ManagementSocket(QObject* parent = nullptr, quint16 port = 0);

    bool isBound() const { return m_socket.state() == QAbstractSocket::BoundState; }
    quint16 localPort() const { return m_socket.localPort(); }
    bool sendDatagram(std::span<const uint8_t> bytes, const QHostAddress& address, quint16 port) override;
    bool sendDatagramVia(std::span<const uint8_t> bytes, const QHostAddress& address, quint16 port,
                         int interfaceIndex) override;
    // Why the last send failed ("" after a success).
    QString lastSendError() const { return m_lastSendError; }

signals:
    void datagramReceived(const QByteArray& datagram, const QHostAddress& sender, quint16 senderPort,
                          int interfaceIndex);

private:
    void drain();

    QUdpSocket m_socket;
    QString m_lastSendError;
};

}  // namespace quenda
