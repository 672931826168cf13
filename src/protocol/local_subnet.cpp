/*
 * Parses dotted IPv4 text into a host-order number and decides whether an address shares a subnet
 * with this host.
 */
#include "protocol/local_subnet.h"

#include <algorithm>

namespace quenda {

std::optional<uint32_t> parseIpv4(std::string_view text)
{
    uint32_t address = 0;
    size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (pos >= text.size() || text[pos] != '.')
                return std::nullopt;
            ++pos;
        }
        const size_t start = pos;
        uint32_t value = 0;
        // At most three digits are read per part, so "1234.0.0.1" fails at the fourth digit, where
        // a dot is expected. Leading zeros pass: "010" reads as 10.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 3)
            value = value * 10 + static_cast<uint32_t>(text[pos++] - '0');
        if (pos == start || value > 255)
            return std::nullopt;
        address = (address << 8) | value;
    }
    if (pos != text.size())
        return std::nullopt;
    return address;
}

bool isSameSubnet(std::string_view ip, std::optional<uint32_t> hostAddress,
                  std::span<const InterfaceAddress> interfaces)
{
    const auto target = parseIpv4(ip);
    if (!target)
        return false;
    const auto inSubnet = [&](const InterfaceAddress& local) {
        return (*target & local.netmask) == (local.address & local.netmask);
    };
    if (hostAddress) {
        const auto host = std::find_if(interfaces.begin(), interfaces.end(),
                                       [&](const InterfaceAddress& local) { return local.address == *hostAddress; });
        if (host != interfaces.end())
            return inSubnet(*host);
    }
    // With no interfaces the result is false.
    return std::any_of(interfaces.begin(), interfaces.end(), inSubnet);
}

}  // namespace quenda
