#include <gtest/gtest.h>

#include "protocol/local_subnet.h"

using namespace quenda;

TEST(LocalSubnet, ParsesOnlyDottedQuads)
{
    EXPECT_EQ(parseIpv4("10.0.0.5"), 0x0A000005u);
    EXPECT_EQ(parseIpv4("255.255.255.255"), 0xFFFFFFFFu);
    for (const char* bad : {"", "10.0.0", "10.0.0.256", "10.0.0.5.", "10..0.5", "a.b.c.d", "10.0.0.5 ", "1000.0.0.1"})
        EXPECT_EQ(parseIpv4(bad), std::nullopt) << bad;
}

TEST(LocalSubnet, HostInterfaceDecidesElseAnyInterface)
{
    const InterfaceAddress loopback{0x7F000001, 0xFF000000};
    const InterfaceAddress office{0xC0A80A05, 0xFFFFFF00};  // 192.168.10.5/24
    const InterfaceAddress lab{0x0A000001, 0xFFFF0000};     // 10.0.0.1/16
    const InterfaceAddress all[] = {loopback, office, lab};

    // The host name resolves to the office address: only its subnet counts.
    EXPECT_TRUE(isSameSubnet("192.168.10.77", office.address, all));
    EXPECT_FALSE(isSameSubnet("10.0.3.4", office.address, all));
    // The host name resolves to an address no interface has (127.0.1.1 on Linux): any subnet.
    EXPECT_TRUE(isSameSubnet("10.0.3.4", 0x7F000101, all));
    EXPECT_TRUE(isSameSubnet("192.168.10.77", std::nullopt, all));
    EXPECT_FALSE(isSameSubnet("172.16.0.1", 0x7F000101, all));
    EXPECT_FALSE(isSameSubnet("not an address", std::nullopt, all));
    EXPECT_FALSE(isSameSubnet("10.0.0.1", std::nullopt, {}));
}
