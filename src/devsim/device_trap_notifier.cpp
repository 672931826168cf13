/*
 * Builds login and port event traps for the fleet's devices and sends each to every configured
 * receiver, from sockets bound to the sending device's address. Sockets are opened on a device's
 * first trap and kept by its address. One counter shared by all devices picks each trap's version
 * when the options ask for a mix.
 */
#include "devsim/device_trap_notifier.h"

#include <iostream>

#include "devsim/virtual_device.h"

namespace quenda::devsim {

DeviceTrapNotifier::DeviceTrapNotifier(TrapLoadOptions options) : m_options(std::move(options)) {}

bool DeviceTrapNotifier::nextIsVersion1()
{
    // Version "1" always gives true; "mixed" alternates on the running count, so the first trap is
    // not version 1 and the second is; any other version text gives false.
    const bool version1 = m_options.version == "1" || (m_options.version == "mixed" && m_sent % 2 == 1);
    ++m_sent;
    return version1;
}

void DeviceTrapNotifier::send(const VirtualDevice& device, const std::vector<uint8_t>& datagram)
{
    for (auto& sender : sendersOf(device))
        sender->send({&datagram});
}

void DeviceTrapNotifier::loginAttempt(const VirtualDevice& device, bool accepted, const std::string& user)
{
    send(device, encodeTrap(loginTrap(accepted, nextIsVersion1(), m_options.community, device.addressText(), user)));
}

void DeviceTrapNotifier::portConnection(const VirtualDevice& device, int port, bool connected)
{
    const std::string title = "Port " + std::to_string(port);
    const std::string alarm = connected ? "Connected" : "Disconnected";
    send(device, encodeTrap(portEventTrap(port, title, alarm, nextIsVersion1(), m_options.community,
                                          device.addressText())));
}

// A receiver whose socket fails to open is reported and skipped; if none opened, the list stays
// empty and opening is tried again on the device's next trap.
std::vector<std::unique_ptr<TrapSocketSender>>& DeviceTrapNotifier::sendersOf(const VirtualDevice& device)
{
    auto& senders = m_senders[device.address];
    if (senders.empty()) {
        for (const TrapLoadOptions::Receiver& receiver : m_options.receivers) {
            auto sender = std::make_unique<TrapSocketSender>();
            if (const auto error =
                    sender->open(device.addressText(), receiver.address, static_cast<uint16_t>(receiver.port))) {
                std::cerr << "quenda-devsim: " << *error << "\n";
                continue;
            }
            senders.push_back(std::move(sender));
        }
    }
    return senders;
}

}  // namespace quenda::devsim
