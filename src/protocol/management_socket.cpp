/*
 * Binds one UDP socket on all IPv4 interfaces, enlarges its receive buffer, and on each arrival
 * notification reports every pending datagram with its sender and interface index. Sends switch
 * SO_BROADCAST per datagram and keep the error text of the last failed write.
 */
#include "protocol/management_socket.h"

#include <QNetworkDatagram>
#include <QVariant>

#include <sys/socket.h>

namespace quenda {

ManagementSocket::ManagementSocket(QObject* parent, quint16 port) : QObject(parent)
{
    // Port 0 lets the system choose the port; callers learn the outcome through isBound() and
    // localPort().
    m_socket.bind(QHostAddress::AnyIPv4, port);
    m_socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(kReceiveBufferBytes));
    connect(&m_socket, &QUdpSocket::readyRead, this, &ManagementSocket::drain);
}

bool ManagementSocket::sendDatagram(std::span<const uint8_t> bytes, const QHostAddress& address, quint16 port)
{
    return sendDatagramVia(bytes, address, port, 0);
}

bool ManagementSocket::sendDatagramVia(std::span<const uint8_t> bytes, const QHostAddress& address, quint16 port,
                                       int interfaceIndex)
{
    // The broadcast option is on exactly while a datagram goes to the broadcast address.
    const int broadcast = address == QHostAddress(QHostAddress::Broadcast) ? 1 : 0;
    ::setsockopt(static_cast<int>(m_socket.socketDescriptor()), SOL_SOCKET, SO_BROADCAST, &broadcast,
                 sizeof broadcast);
    // The QByteArray copies the bytes, so the caller's span need not outlive this call.
    QNetworkDatagram datagram(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
                              address, port);
    // The interface index goes out as the packet information of the datagram, which makes
    // even the limited broadcast leave through that interface.
    if (interfaceIndex > 0)
        datagram.setInterfaceIndex(static_cast<uint>(interfaceIndex));
    const qint64 sent = m_socket.writeDatagram(datagram);
    // A short write or a failed one (-1) counts as failure; a success clears the error text so
    // lastSendError() reads empty.
    const bool ok = sent == static_cast<qint64>(bytes.size());
    m_lastSendError = ok ? QString() : m_socket.errorString();
    return ok;
}

void ManagementSocket::drain()
{
    // All pending datagrams are read on one notification, so a burst of answers drains in a single
    // pass; each read is capped at kMaxDatagram bytes.
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram(kMaxDatagram);
        // An invalid datagram means the read failed; stopping here avoids looping on the same
        // pending state.
        if (!datagram.isValid())
            break;
        emit datagramReceived(datagram.data(), datagram.senderAddress(), static_cast<quint16>(datagram.senderPort()),
                              static_cast<int>(datagram.interfaceIndex()));
    }
}

}  // namespace quenda
