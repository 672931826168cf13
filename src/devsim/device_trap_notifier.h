#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "devsim/trap_load.h"
#include "devsim/trap_sender.h"

namespace quenda::devsim {

struct VirtualDevice;

// Sends the traps of the fleet's devices while they answer requests: a login success trap
// when a request with the right credentials arrives, a login failure trap for wrong ones.
// Each device sends from its own address to every receiver of the options.
class DeviceTrapNotifier final {
public:
    explicit DeviceTrapNotifier(TrapLoadOptions options);

    void loginAttempt(const VirtualDevice& device, bool accepted, const std::string& user);
    // A port event trap: a client connected to or left one of the device's serial ports.
    void portConnection(const VirtualDevice& device, int port, bool connected);

private:
    bool nextIsVersion1();
    void send(const VirtualDevice& device, const std::vector<uint8_t>& datagram);
    std::vector<std::unique_ptr<TrapSocketSender>>& sendersOf(const VirtualDevice& device);

    TrapLoadOptions m_options;
    std::map<uint32_t, std::vector<std::unique_ptr<TrapSocketSender>>> m_senders;
    long long m_sent = 0;
};

}  // namespace quenda::devsim
