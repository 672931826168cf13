#include "protocol/management_socket.h"

#include <QNetworkDatagram>
#include <QVariant>

#include <sys/socket.h>

namespace quenda {

ManagementSocket::ManagementSocket(QObject* parent, quint16 port) : QObject(parent)
{
    m_socket.bind(QHostAddress::AnyIPv4, port);
    m_socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(kReceiveBufferBytes));
    connect(&m_socket, &QUdpSocket::readyRead, this, &ManagementSocket::drain);
}

bool ManagementSocket::sendDatagram(std::span<const uint8_t> bytes, const QHostAddress& address, quint16 port)
{
    // The broadcast option is on exactly while a datagram goes to the broadcast address.
    const int broadcast = address == QHostAddress(QHostAddress::Broadcast) ? 1 : 0;
    ::setsockopt(static_cast<int>(m_socket.socketDescriptor()), SOL_SOCKET, SO_BROADCAST, &broadcast,
                 sizeof broadcast);
    const qint64 sent = m_socket.writeDatagram(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<qint64>(bytes.size()), address, port);
    return sent == static_cast<qint64>(bytes.size());
}

void ManagementSocket::drain()
{
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram(kMaxDatagram);
        if (!datagram.isValid())
            break;
        emit datagramReceived(datagram.data(), datagram.senderAddress(), static_cast<quint16>(datagram.senderPort()));
    }
}

}  // namespace quenda
