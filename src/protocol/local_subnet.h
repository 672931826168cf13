#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quenda {

struct InterfaceAddress {
    uint32_t address = 0;  // host order: 10.0.0.1 is 0x0A000001
    uint32_t netmask = 0;
};

// "10.0.0.5" -> 0x0A000005; nullopt unless four decimal numbers 0..255 joined by dots.
std::optional<uint32_t> parseIpv4(std::string_view text);

// Whether ip lies in the local subnet: the subnet of the interface whose address is the host
// address; when no interface carries the host address (on Linux the host name usually resolves
// to 127.0.1.1), the subnet of any interface. Unparsable text is never local.
bool isSameSubnet(std::string_view ip, std::optional<uint32_t> hostAddress,
                  std::span<const InterfaceAddress> interfaces);

}  // namespace quenda
