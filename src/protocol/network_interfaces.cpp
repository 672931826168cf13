/*
 * Wraps QNetworkInterface to snapshot each interface's flags and whether it has IPv4, and converts
 * between interface names and indexes, with 0 and the empty name both meaning no interface.
 */
#include "protocol/network_interfaces.h"

#include <QNetworkInterface>

namespace quenda {

std::vector<NetworkInterfaceInfo> readNetworkInterfaces()
{
    std::vector<NetworkInterfaceInfo> interfaces;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const QNetworkInterface::InterfaceFlags flags = interface.flags();
        NetworkInterfaceInfo info;
        info.name = interface.name().toStdString();
        info.index = interface.index();
        info.up = flags.testFlag(QNetworkInterface::IsUp);
        info.canBroadcast = flags.testFlag(QNetworkInterface::CanBroadcast);
        info.loopback = flags.testFlag(QNetworkInterface::IsLoopBack);
        // hasIpv4 turns true once any address entry is IPv4, so an IPv6-only interface stays
        // false.
        for (const QNetworkAddressEntry& entry : interface.addressEntries())
            info.hasIpv4 = info.hasIpv4 || entry.ip().protocol() == QAbstractSocket::IPv4Protocol;
        interfaces.push_back(std::move(info));
    }
    return interfaces;
}

std::string interfaceNameOf(int index)
{
    // Index 0 stands for unknown, so no lookup is made for it or for negative indexes.
    return index > 0 ? QNetworkInterface::interfaceNameFromIndex(index).toStdString() : std::string();
}

int interfaceIndexOf(const std::string& name)
{
    return name.empty() ? 0 : QNetworkInterface::interfaceIndexFromName(QString::fromStdString(name));
}

}  // namespace quenda
