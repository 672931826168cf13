/*
 * Converts between host-order 32-bit IPv4 values, dotted text and prefix lengths, and checks a
 * proposed address, netmask and gateway before they are sent to a device. Both public checks parse
 * their text first, then share check(), which tests the netmask, then the host, then the gateway,
 * and returns the first problem as one sentence for the user. A passing check returns the
 * assignment with an empty problem; a gateway of 0 stands for none.
 */
#include "management/ip_assignment.h"

#include <charconv>

#include "protocol/local_subnet.h"

namespace quenda {

std::string dottedQuadText(uint32_t address)
{
    return std::to_string(address >> 24) + "." + std::to_string(address >> 16 & 0xFF) + "." +
           std::to_string(address >> 8 & 0xFF) + "." + std::to_string(address & 0xFF);
}

std::optional<uint32_t> netmaskOfPrefix(int prefix)
{
    if (prefix < 0 || prefix > 32)
        return std::nullopt;
    // Prefix 0 is handled apart because shifting a 32-bit value by 32 is undefined. Prefix 24
    // gives ~0 << 8 = 0xFFFFFF00.
    return prefix == 0 ? 0u : ~uint32_t{0} << (32 - prefix);
}

std::optional<int> prefixOfNetmask(uint32_t netmask)
{
    const uint32_t hosts = ~netmask;
    // Contiguous: the host part is a run of ones from bit 0, so adding one gives a power of two.
    if ((hosts & (hosts + 1)) != 0)
        return std::nullopt;
    int prefix = 0;
    // Counts the leading ones and stops at the first zero or after all 32 bits.
    for (uint32_t bit = 0x80000000u; bit != 0 && (netmask & bit) != 0; bit >>= 1)
        ++prefix;
    return prefix;
}

namespace {

IpAssignmentCheck refused(std::string problem)
{
    return {std::nullopt, std::move(problem)};
}

std::string hostProblem(uint32_t host, uint32_t netmask, const std::string& what)
{
    const uint32_t first = host >> 24;
    // A first octet of 0, or of 224 and above, is refused whatever the netmask.
    if (first == 0 || first >= 224)
        return what + " " + dottedQuadText(host) + " is not a usable host address.";
    if ((host & ~netmask) == 0)
        return what + " " + dottedQuadText(host) + " is the network address of its subnet.";
    if ((host & ~netmask) == ~netmask)
        return what + " " + dottedQuadText(host) + " is the broadcast address of its subnet.";
    return {};
}

IpAssignmentCheck check(uint32_t address, uint32_t netmask, std::string_view gatewayText)
{
    const std::optional<int> prefix = prefixOfNetmask(netmask);
    if (!prefix)
        return refused("The netmask " + dottedQuadText(netmask) + " is not contiguous (ones, then zeros).");
    // At /31 every host part equals 0 or ~netmask, and at /32 it is always 0, so the host checks
    // below would refuse every address.
    if (*prefix < 1 || *prefix > 30)
        return refused("The netmask /" + std::to_string(*prefix) + " leaves no room for hosts; use /1 to /30.");
    if (std::string problem = hostProblem(address, netmask, "The address"); !problem.empty())
        return refused(std::move(problem));
    uint32_t gateway = 0;
    if (!gatewayText.empty()) {
        const std::optional<uint32_t> parsed = parseIpv4(gatewayText);
        if (!parsed)
            return refused("The gateway \"" + std::string(gatewayText) + "\" is not a dotted address such as 192.0.2.1.");
        gateway = *parsed;
        if ((gateway & netmask) != (address & netmask))
            return refused("The gateway " + dottedQuadText(gateway) + " is not in the subnet " +
                           dottedQuadText(address & netmask) + "/" + std::to_string(*prefix) + ".");
        if (std::string problem = hostProblem(gateway, netmask, "The gateway"); !problem.empty())
            return refused(std::move(problem));
        if (gateway == address)
            return refused("The gateway cannot be the device's own address.");
    }
    // With empty gateway text, gateway stays 0.
    return {IpAssignment{address, netmask, gateway}, {}};
}

}  // namespace

IpAssignmentCheck checkIpAssignment(std::string_view address, std::string_view netmask, std::string_view gateway)
{
    const std::optional<uint32_t> host = parseIpv4(address);
    if (!host)
        return refused("The address \"" + std::string(address) + "\" is not a dotted address such as 192.0.2.10.");
    // The address is parsed first, so when both fields are bad only the address is named.
    const std::optional<uint32_t> mask = parseIpv4(netmask);
    if (!mask)
        return refused("The netmask \"" + std::string(netmask) + "\" is not a dotted address such as 255.255.255.0.");
    return check(*host, *mask, gateway);
}

IpAssignmentCheck checkIpAssignmentWithPrefix(std::string_view addressAndPrefix, std::string_view gateway)
{
    // Only the first slash splits; any later slash stays in the prefix text and fails the number
    // check.
    const size_t slash = addressAndPrefix.find('/');
    if (slash == std::string_view::npos)
        return refused("\"" + std::string(addressAndPrefix) + "\" needs a prefix length, as in 192.0.2.10/24.");
    const std::string_view addressText = addressAndPrefix.substr(0, slash);
    const std::string_view prefixText = addressAndPrefix.substr(slash + 1);
    const std::optional<uint32_t> host = parseIpv4(addressText);
    if (!host)
        return refused("The address \"" + std::string(addressText) + "\" is not a dotted address such as 192.0.2.10.");
    int prefix = -1;
    const auto [end, error] = std::from_chars(prefixText.data(), prefixText.data() + prefixText.size(), prefix);
    // "-1" parses but netmaskOfPrefix refuses it, "+5" fails from_chars, and "024" is refused by
    // its length. 0, 31 and 32 pass this test and are refused by check() with its own message.
    if (prefixText.empty() || prefixText.size() > 2 || error != std::errc{} || end != prefixText.data() + prefixText.size() ||
        !netmaskOfPrefix(prefix))
        return refused("The prefix length \"" + std::string(prefixText) + "\" is not a number from 1 to 30.");
    return check(*host, *netmaskOfPrefix(prefix), gateway);
}

}  // namespace quenda
