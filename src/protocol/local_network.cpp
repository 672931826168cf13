#include "protocol/local_network.h"

#include <QHostInfo>
#include <QNetworkInterface>

namespace quenda {

namespace {
constexpr size_t kMaxInterfaces = 20;
}

LocalNetwork LocalNetwork::read()
{
    std::vector<InterfaceAddress> interfaces;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol || interfaces.size() >= kMaxInterfaces)
                continue;
            interfaces.push_back({entry.ip().toIPv4Address(), entry.netmask().toIPv4Address()});
        }
    }
    std::optional<uint32_t> hostAddress;
    const QHostInfo host = QHostInfo::fromName(QHostInfo::localHostName());
    for (const QHostAddress& address : host.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            hostAddress = address.toIPv4Address();
            break;
        }
    }
    return LocalNetwork(hostAddress, std::move(interfaces));
}

bool LocalNetwork::isSameSubnet(std::string_view ip) const
{
    return quenda::isSameSubnet(ip, m_hostAddress, m_interfaces);
}

}  // namespace quenda
