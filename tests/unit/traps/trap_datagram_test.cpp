/*
 * Checks readTrapDatagram, which decodes a raw SNMP trap datagram and returns the community, the
 * sender address and the variable bindings, or nothing when the bytes are not a supported trap. A
 * version 1 trap comes out in the version 2 form. Its uptime and trap OID lead, and its agent
 * address and enterprise are added after its own bindings. The byte fixtures are written in hex
 * and altered in place to build the failing and enterprise-specific cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "traps/trap_datagram.h"
#include "traps/trap_record.h"

namespace quenda {
using namespace std::string_literals;

namespace {

}  // namespace

// Readable failure output.
void PrintTo(const TrapBinding& binding, std::ostream* out)
{
    *out << binding.oid << " = (" << int(binding.value.syntax) << ") " << renderValue(binding.value);
}

namespace {

// Reads two hex digits per byte; an odd final digit is dropped. std::stoi throws on a pair that is
// not hex.
std::vector<uint8_t> fromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Sent by the snmptrap program: version 1, community "tavrin", enterprise 1.3.6.1.4.1.40731.1.6,
// agent 127.0.0.9, cold start, uptime 4567, one binding 1.3.6.1.4.1.40731.1.6.1.1 = INTEGER 3.
const std::string kVersion1Trap =
    "303e020100040674617672696ea431060a2b0601040182be1b010640047f000009020100020100430211d730133011060c2b0601040182"
    "be1b01060101020103";
// Version 2c, uptime 123456, link down, Port Title "Port 3" and the agent address binding in the middle.
const std::string kVersion2Trap =
    "306e020101040674617672696ea76102044f1c21750201000201003053300f06082b06010201010300430301e2403017060a2b06010603"
    "010104010006092b06010603010105033016060c2b0601040182be1b010601020406506f72742033300f06072b06010388210140047f00"
    "0009";

TEST(TrapDatagrams, Version1TrapIsPresentedInTheVersion2Form)
{
    const auto trap = readTrapDatagram(fromHex(kVersion1Trap), "127.0.0.1");
    ASSERT_TRUE(trap);
    EXPECT_EQ(trap->community, "tavrin");
    EXPECT_EQ(trap->message.sourceAddress, "127.0.0.1");
    EXPECT_EQ(trap->message.errorStatus, 0);
    // The generic cold start trap is turned into a standard trap OID in the second binding. The
    // trap's single binding follows it, then the agent address, then the enterprise OID.
    const std::vector<TrapBinding> expected{
        {"1.3.6.1.2.1.1.3.0", unsignedValue(SmiSyntax::TimeTicks, 4567)},
        {"1.3.6.1.6.3.1.1.4.1.0", oidValue("1.3.6.1.6.3.1.1.5.1")},
        {"1.3.6.1.4.1.40731.1.6.1.1", integerValue(3)},
        {"1.3.6.1.3.1057.1", octetValue(SmiSyntax::IpAddress, "\x7f\x00\x00\x09"s)},
        {"1.3.6.1.6.3.1.1.4.3.0", oidValue("1.3.6.1.4.1.40731.1.6")},
    };
    EXPECT_EQ(trap->message.bindings, expected);
}

TEST(TrapDatagrams, Version2TrapKeepsItsBindingsInOrder)
{
    const auto trap = readTrapDatagram(fromHex(kVersion2Trap), "127.0.0.7");
    ASSERT_TRUE(trap);
    EXPECT_EQ(trap->community, "tavrin");
    // A version 2 trap keeps its bindings exactly as sent, with the address binding left in the
    // middle and nothing added.
    const std::vector<TrapBinding> expected{
        {"1.3.6.1.2.1.1.3.0", unsignedValue(SmiSyntax::TimeTicks, 123456)},
        {"1.3.6.1.6.3.1.1.4.1.0", oidValue("1.3.6.1.6.3.1.1.5.3")},
        {"1.3.6.1.4.1.40731.1.6.1.2", octetValue(SmiSyntax::OctetString, "Port 3")},
        {"1.3.6.1.3.1057.1", octetValue(SmiSyntax::IpAddress, "\x7f\x00\x00\x09"s)},
    };
    EXPECT_EQ(trap->message.bindings, expected);
}

TEST(TrapDatagrams, EnterpriseSpecificVersion1TrapOid)
{
    std::vector<uint8_t> bytes = fromHex(kVersion1Trap);
    // generic-trap 6 (enterpriseSpecific), specific-trap 2
    const std::vector<uint8_t> header = fromHex("020100020100");
    // std::search finds the first place of the pattern in the datagram, which the assertion
    // requires to exist.
    auto found = std::search(bytes.begin(), bytes.end(), header.begin(), header.end());
    ASSERT_NE(found, bytes.end());
    // Indexes 2 and 5 are the last byte of each three-byte half of the pattern.
    found[2] = 6;
    found[5] = 2;
    const auto trap = readTrapDatagram(bytes, "127.0.0.1");
    ASSERT_TRUE(trap);
    // An enterprise-specific trap OID is the enterprise OID, then 0, then the specific trap
    // number.
    EXPECT_EQ(trap->message.bindings[1], (TrapBinding{"1.3.6.1.6.3.1.1.4.1.0", oidValue("1.3.6.1.4.1.40731.1.6.0.2")}));
}

TEST(TrapDatagrams, OtherMessagesAndBrokenBytesGiveNothing)
{
    const std::vector<uint8_t> whole = fromHex(kVersion2Trap);
    // Every strict prefix is rejected, including the empty one. The span limits the length without
    // copying the bytes.
    for (size_t length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(readTrapDatagram(std::span(whole.data(), length), "127.0.0.1")) << length;
    // Version 3 in the version field.
    std::vector<uint8_t> version3 = whole;
    version3[4] = 3;
    // Only one byte changes in each case, so the rejection rests on that value alone.
    EXPECT_FALSE(readTrapDatagram(version3, "127.0.0.1"));
    // A get request (PDU type 0xa0) in place of the trap.
    std::vector<uint8_t> request = whole;
    request[2 + 3 + 8] = 0xa0;
    EXPECT_FALSE(readTrapDatagram(request, "127.0.0.1"));
}

}  // namespace
}  // namespace quenda
