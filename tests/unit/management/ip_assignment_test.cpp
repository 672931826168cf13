// The checks of a new address before it is sent to a device.
#include <gtest/gtest.h>

#include "management/ip_assignment.h"
#include "protocol/local_subnet.h"

namespace quenda {
namespace {

// One row of the form test holds the three texts typed for the device and a fragment that the
// refusal message must contain.
struct FormCase {
    const char* address;
    const char* netmask;
    const char* gateway;
    const char* problemPart;  // empty: accepted
};

class IpAssignmentFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(IpAssignmentFormTest, AcceptsOrNamesTheProblem)
{
    const FormCase& c = GetParam();
    const IpAssignmentCheck result = checkIpAssignment(c.address, c.netmask, c.gateway);
    // An empty expected fragment means the form is accepted, so the stored address and netmask
    // must print back as the same dotted text.
    if (std::string(c.problemPart).empty()) {
        ASSERT_TRUE(result.assignment) << result.problem;
        EXPECT_TRUE(result.problem.empty());
        EXPECT_EQ(dottedQuadText(result.assignment->address), c.address);
        EXPECT_EQ(dottedQuadText(result.assignment->netmask), c.netmask);
        // A gateway left empty is stored as 0; a given one must equal its parsed value.
        EXPECT_EQ(result.assignment->gateway, std::string(c.gateway).empty() ? 0u : *parseIpv4(c.gateway));
    } else {
        EXPECT_FALSE(result.assignment);
        EXPECT_NE(result.problem.find(c.problemPart), std::string::npos) << result.problem;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, IpAssignmentFormTest,
    ::testing::Values(FormCase{"192.0.2.10", "255.255.255.0", "192.0.2.1", ""},
                      FormCase{"127.0.7.9", "255.0.0.0", "", ""},
                      FormCase{"10.1.2.1", "255.255.255.252", "10.1.2.2", ""},
                      FormCase{"10.1.2.3", "255.255.255.252", "", "broadcast address"},
                      FormCase{"192.0.2", "255.255.255.0", "", "address \"192.0.2\" is not a dotted"},
                      FormCase{"192.0.2.256", "255.255.255.0", "", "not a dotted"},
                      FormCase{"192.0.2.1x", "255.255.255.0", "", "not a dotted"},
                      FormCase{" 192.0.2.1", "255.255.255.0", "", "not a dotted"},
                      FormCase{"192.0.2.+1", "255.255.255.0", "", "not a dotted"},
                      FormCase{"192.0.2.10", "255.255.0.255", "", "not contiguous"},
                      FormCase{"192.0.2.10", "255.255.255.254", "", "no room for hosts"},
                      FormCase{"192.0.2.10", "0.0.0.0", "", "no room for hosts"},
                      FormCase{"192.0.2.10", "255.255.255", "", "netmask \"255.255.255\""},
                      FormCase{"192.0.2.0", "255.255.255.0", "", "network address"},
                      FormCase{"192.0.2.255", "255.255.255.0", "", "broadcast address"},
                      FormCase{"0.1.2.3", "255.255.255.0", "", "not a usable host"},
                      FormCase{"224.0.0.5", "255.255.255.0", "", "not a usable host"},
                      FormCase{"192.0.2.10", "255.255.255.0", "192.0.3.1", "not in the subnet 192.0.2.0/24"},
                      FormCase{"192.0.2.10", "255.255.255.0", "192.0.2.255", "gateway 192.0.2.255 is the broadcast"},
                      FormCase{"192.0.2.10", "255.255.255.0", "192.0.2.10", "own address"},
                      FormCase{"192.0.2.10", "255.255.255.0", "gw", "gateway \"gw\""}));

struct PrefixCase {
    const char* text;
    const char* netmask;  // empty: refused
};

class IpAssignmentPrefixTest : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(IpAssignmentPrefixTest, ThePrefixGivesTheNetmask)
{
    const PrefixCase& c = GetParam();
    // The gateway is passed empty, so only the address and prefix text decide the result.
    const IpAssignmentCheck result = checkIpAssignmentWithPrefix(c.text, "");
    if (std::string(c.netmask).empty()) {
        EXPECT_FALSE(result.assignment) << c.text;
        EXPECT_FALSE(result.problem.empty());
    } else {
        ASSERT_TRUE(result.assignment) << result.problem;
        EXPECT_EQ(dottedQuadText(result.assignment->netmask), c.netmask);
    }
}

// Refused here are a text without a prefix or with an empty one, a /31, a sign, trailing letters,
// leading zeros such as "008", and an address of three parts. For /17 the mask has 17 one-bits:
// 255.255.128.0.
INSTANTIATE_TEST_SUITE_P(Prefixes, IpAssignmentPrefixTest,
                         ::testing::Values(PrefixCase{"127.0.5.5/8", "255.0.0.0"},
                                           PrefixCase{"10.0.0.9/30", "255.255.255.252"},
                                           PrefixCase{"10.1.128.9/17", "255.255.128.0"},
                                           PrefixCase{"10.0.0.9", ""}, PrefixCase{"10.0.0.9/", ""},
                                           PrefixCase{"10.0.0.9/31", ""}, PrefixCase{"10.0.0.9/-8", ""},
                                           PrefixCase{"10.0.0.9/8x", ""}, PrefixCase{"10.0.0.9/008", ""},
                                           PrefixCase{"10.0.0/8", ""}));

TEST(Netmask, PrefixAndNetmaskRoundTripAndNonContiguousHasNoPrefix)
{
    // Every prefix from 0 through 32 must map to a mask and back to the same prefix.
    for (int prefix = 0; prefix <= 32; ++prefix) {
        const auto netmask = netmaskOfPrefix(prefix);
        ASSERT_TRUE(netmask);
        EXPECT_EQ(prefixOfNetmask(*netmask), prefix);
    }
    EXPECT_FALSE(netmaskOfPrefix(33));
    EXPECT_FALSE(netmaskOfPrefix(-1));
    // 0xFF00FF00 has one-bits after a run of zeros, and 0x7FFFFFFF starts with a zero. Neither is
    // a run of ones from the top, so neither has a prefix.
    EXPECT_FALSE(prefixOfNetmask(0xFF00FF00u));
    EXPECT_FALSE(prefixOfNetmask(0x7FFFFFFFu));
}

}  // namespace
}  // namespace quenda
