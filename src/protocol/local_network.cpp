/*
 * Collects this host's IPv4 addresses and netmasks when it is constructed. It also resolves the
 * host name in the background. isSameSubnet passes both to the free subnet rule.
 */
#include "protocol/local_network.h"

#include <QHostInfo>
#include <QNetworkInterface>

namespace quenda {

namespace {

constexpr size_t kMaxInterfaces = 20;

std::vector<InterfaceAddress> readInterfaces()
{
    std::vector<InterfaceAddress> interfaces;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            // The limit applies to address entries, not to interfaces: once 20 IPv4 entries are
            // stored, the remaining ones are skipped.
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol || interfaces.size() >= kMaxInterfaces)
                continue;
            interfaces.push_back({entry.ip().toIPv4Address(), entry.netmask().toIPv4Address()});
        }
    }
    return interfaces;
}

}  // namespace

LocalNetwork::LocalNetwork(QObject* parent) : QObject(parent), m_interfaces(readInterfaces())
{
    // The result arrives later through the callback; until then m_hostAddress stays empty. Only
    // the first IPv4 address of the name is kept.
    QHostInfo::lookupHost(QHostInfo::localHostName(), this, [this](const QHostInfo& host) {
        for (const QHostAddress& address : host.addresses()) {
            if (address.protocol() == QAbstractSocket::IPv4Protocol) {
                m_hostAddress = address.toIPv4Address();
                break;
            }
        }
    });
}

bool LocalNetwork::isSameSubnet(std::string_view ip) const
{
    return quenda::isSameSubnet(ip, m_hostAddress, m_interfaces);
}

}  // namespace quenda
