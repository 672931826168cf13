#include "devsim/device_trap_notifier.h"

#include <iostream>

#include "devsim/virtual_device.h"

namespace quenda::devsim {

DeviceTrapNotifier::DeviceTrapNotifier(TrapLoadOptions options) : m_options(std::move(options)) {}

void DeviceTrapNotifier::loginAttempt(const VirtualDevice& device, bool accepted, const std::string& user)
{
    const bool version1 = m_options.version == "1" || (m_options.version == "mixed" && m_sent % 2 == 1);
    ++m_sent;
    const std::vector<uint8_t> datagram =
        encodeTrap(loginTrap(accepted, version1, m_options.community, device.addressText(), user));
    for (auto& sender : sendersOf(device))
        sender->send({&datagram});
}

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
