#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quenda {

// A new address for a device: address, netmask and gateway (0 when there is none), host order.
struct IpAssignment {
    uint32_t address = 0;
    uint32_t netmask = 0;
    uint32_t gateway = 0;

    bool operator==(const IpAssignment&) const = default;
};

// Either the checked assignment or why it cannot be used (one sentence for the user).
struct IpAssignmentCheck {
    std::optional<IpAssignment> assignment;
    std::string problem;
};

// The text of an address; parseIpv4 (protocol/local_subnet.h) reads it back.
std::string dottedQuadText(uint32_t address);
// The netmask of a prefix length 0..32.
std::optional<uint32_t> netmaskOfPrefix(int prefix);
// The prefix length of a contiguous netmask (ones then zeros), or nullopt.
std::optional<int> prefixOfNetmask(uint32_t netmask);

// The checks before an address is sent to a device: valid dotted quads, a contiguous netmask
// of /1 to /30, a host address that is neither the subnet's network nor its broadcast address
// (nor 0.x, multicast or reserved), and a gateway (optional: empty text) that is a host of
// the same subnet other than the address itself.
IpAssignmentCheck checkIpAssignment(std::string_view address, std::string_view netmask, std::string_view gateway);
// The same for "a.b.c.d/prefix" as the command line takes it.
IpAssignmentCheck checkIpAssignmentWithPrefix(std::string_view addressAndPrefix, std::string_view gateway);

}  // namespace quenda
