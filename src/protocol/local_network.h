#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "protocol/local_subnet.h"

namespace quenda {

// This host's IPv4 interfaces (at most 20) and the address its host name resolves to, read
// once: resolving the host name may block, so it is not repeated for every request.
class LocalNetwork final {
public:
    static LocalNetwork read();

    LocalNetwork(std::optional<uint32_t> hostAddress, std::vector<InterfaceAddress> interfaces)
        : m_hostAddress(hostAddress), m_interfaces(std::move(interfaces))
    {
    }

    bool isSameSubnet(std::string_view ip) const;

private:
    std::optional<uint32_t> m_hostAddress;
    std::vector<InterfaceAddress> m_interfaces;
};

}  // namespace quenda
