/*
 * Wraps a UDP socket bound at construction to a port the system picks; send() writes one datagram,
 * and drain() turns every pending datagram into a datagramReceived signal.
 */
#include "inventory/probe_socket.h"

#include <QNetworkDatagram>
#include <QVariant>

#include <sys/socket.h>

namespace quenda {

ProbeSocket::ProbeSocket(QObject* parent) : QObject(parent)
{
    m_socket.bind(QHostAddress::AnyIPv4, 0);
    m_socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(int{kReceiveBufferBytes}));
    connect(&m_socket, &QUdpSocket::readyRead, this, &ProbeSocket::drain);
}

bool ProbeSocket::send(std::span<const uint8_t> bytes, const QHostAddress& address, quint16 port, bool broadcast)
{
    // The broadcast option is set or cleared on every send, so a broadcast does not leave it on
    // for a later unicast.
    const int on = broadcast ? 1 : 0;
    ::setsockopt(static_cast<int>(m_socket.socketDescriptor()), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    const QByteArray datagram(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    // True only when the whole datagram was written.
    return m_socket.writeDatagram(datagram, address, port) == datagram.size();
}

void ProbeSocket::drain()
{
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        if (!datagram.isValid())
            break;
        emit datagramReceived(datagram.data(), datagram.senderAddress());
    }
}

}  // namespace quenda
