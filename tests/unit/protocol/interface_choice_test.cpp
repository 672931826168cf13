// Which interfaces a probe goes out through, and what it names as skipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/interface_choice.h"

namespace quenda {
namespace {

// Builds a fixed host with one interface for each case the chooser handles: loopback, usable,
// down, without IPv4, unable to broadcast, and a second usable one.
std::vector<NetworkInterfaceInfo> host()
{
    return {
        {.name = "lo", .index = 1, .up = true, .canBroadcast = false, .loopback = true, .hasIpv4 = true},
        {.name = "eth0", .index = 2, .up = true, .canBroadcast = true, .loopback = false, .hasIpv4 = true},
        {.name = "wlan0", .index = 3, .up = false, .canBroadcast = true, .loopback = false, .hasIpv4 = true},
        {.name = "vlan7", .index = 4, .up = true, .canBroadcast = true, .loopback = false, .hasIpv4 = false},
        {.name = "tun0", .index = 5, .up = true, .canBroadcast = false, .loopback = false, .hasIpv4 = true},
        {.name = "eth1", .index = 6, .up = true, .canBroadcast = true, .loopback = false, .hasIpv4 = true},
    };
}

std::vector<std::string> namesOf(const std::vector<NetworkInterfaceInfo>& interfaces)
{
    std::vector<std::string> names;
    for (const NetworkInterfaceInfo& interface : interfaces)
        names.push_back(interface.name);
    return names;
}

TEST(InterfaceChoice, NamedOrAllInterfaces)
{
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> chosen;
        std::vector<SkippedInterface> skipped;
    };
    // With no names, only interfaces that are up, can broadcast and have IPv4 are chosen, so lo,
    // wlan0, vlan7 and tun0 drop out without being reported. Named interfaces keep the order
    // given, and a repeated name is taken once and not reported. A named loopback is accepted even
    // though it cannot broadcast. Each refused name is reported with its reason.
    const Case cases[] = {
        // Every interface that can broadcast; the loopback one is reached by the routed broadcast.
        {{}, {"eth0", "eth1"}, {}},
        {{"eth1"}, {"eth1"}, {}},
        {{"eth1", "eth0", "eth1"}, {"eth1", "eth0"}, {}},
        {{"lo"}, {"lo"}, {}},
        {{"wlan0", "eth0"}, {"eth0"}, {{"wlan0", "down"}}},
        {{"vlan7"}, {}, {{"vlan7", "no IPv4 address"}}},
        {{"tun0"}, {}, {{"tun0", "cannot broadcast"}}},
        {{"eth9", "eth0"}, {"eth0"}, {{"eth9", "unknown interface"}}},
        {{""}, {}, {{"", "unknown interface"}}},
    };
    const auto interfaces = host();
    for (const Case& c : cases) {
        const InterfaceChoice choice = chooseInterfaces(interfaces, c.names);
        EXPECT_EQ(namesOf(choice.chosen), c.chosen) << testing::PrintToString(c.names);
        EXPECT_EQ(choice.skipped, c.skipped) << testing::PrintToString(c.names);
    }
}

TEST(InterfaceChoice, TheChooserOffersTheUsableInterfacesInTheHostsOrder)
{
    // The chooser list keeps the host's order and, unlike the unnamed choice, includes the
    // loopback interface.
    EXPECT_EQ(namesOf(probeInterfaces(host())), (std::vector<std::string>{"lo", "eth0", "eth1"}));
    // An interface without an index cannot be sent through.
    const NetworkInterfaceInfo noIndex{.name = "x", .index = 0, .up = true, .canBroadcast = true, .loopback = false,
                                       .hasIpv4 = true};
    // Index 0 is refused even though every other flag would pass.
    EXPECT_FALSE(isUsableForProbe(noIndex));
}

TEST(InterfaceChoice, SkippedInterfacesText)
{
    EXPECT_EQ(skippedInterfacesText({}), "");
    const SkippedInterface skipped[] = {{"wlan0", "down"}, {"eth9", "unknown interface"}};
    // Entries read "name (reason)" and are joined by a comma and a space; an empty list gives
    // empty text.
    EXPECT_EQ(skippedInterfacesText(skipped), "wlan0 (down), eth9 (unknown interface)");
}

}  // namespace
}  // namespace quenda
