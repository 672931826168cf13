/*
 * Checks how a single fleet line becomes a VirtualDevice: the address, MAC, product id, firmware,
 * protocol and flags that parseDeviceLine takes or refuses. It also checks how parseFleetText
 * reads whole files and reports bad lines. findFleetConflict must catch two devices at one
 * address. describe() must write a line that parseDeviceLine reads back to a device with the same
 * probe answer. Parse errors come back through the error string, which each refusal fills with a
 * readable reason.
 */
#include <gtest/gtest.h>

#include "devsim/fleet_description.h"
#include "devsim/probe_answer_writer.h"

namespace quenda::devsim {
namespace {

TEST(FleetDescription, ReadsDeviceLines)
{
    std::string error;
    // The fields are split on runs of blanks, and the trailing blank after the name is dropped.
    // The MAC may be upper case and is read back lower case by macText. The protocol version 2
    // here is what makes highByteFirst true.
    const auto device = parseDeviceLine("127.0.2.1  00:90:E8:00:00:0a 50 3.14 2 !bad-checksum  North Gate 2 ", error);
    ASSERT_TRUE(device) << error;
    EXPECT_EQ(device->addressText(), "127.0.2.1");
    EXPECT_EQ(device->macText(), "00:90:e8:00:00:0a");
    EXPECT_EQ(device->productId, 50);
    EXPECT_EQ(device->firmwareMajor, 3);
    EXPECT_EQ(device->firmwareMinor, 14);
    EXPECT_EQ(device->protocolVersion, 2);
    EXPECT_TRUE(device->corruptChecksum);
    EXPECT_TRUE(device->highByteFirst());
    EXPECT_EQ(device->name, "North Gate 2");

    // A quoted name keeps its leading and trailing blanks, which an unquoted name would lose.
    const auto quoted = parseDeviceLine("127.0.2.2 00:90:e8:00:00:0b 1 1.0 1 \"  two  \"", error);
    ASSERT_TRUE(quoted) << error;
    EXPECT_EQ(quoted->name, "  two  ");
    const auto unnamed = parseDeviceLine("127.0.2.3 00:90:e8:00:00:0c 1 1.0 1", error);
    ASSERT_TRUE(unnamed) << error;
    EXPECT_EQ(unnamed->name, "");
}

TEST(FleetDescription, RefusesBadLinesWithTheReason)
{
    struct Case {
        const char* line;
        const char* reason;
    };
    // Each reason is matched as a substring of the error. The empty line fails on the address
    // because the address is the first field.
    const Case cases[] = {
        {"10.0.0.5 00:90:e8:00:00:01 1 1.0 1 a", "is not a host address in 127.0.0.0/8"},
        {"127.0.0.0 00:90:e8:00:00:01 1 1.0 1 a", "is not a host address"},
        {"127.255.255.255 00:90:e8:00:00:01 1 1.0 1 a", "is not a host address"},
        {"127.0.0.1.2 00:90:e8:00:00:01 1 1.0 1 a", "is not a host address"},
        {"127.0.0.2 00:90:e8:00:00 1 1.0 1 a", "is not six colon-separated"},
        {"127.0.0.2 00:90:e8:00:00:0g 1 1.0 1 a", "is not six colon-separated"},
        {"127.0.0.2 00:90:e8:00:00:01 256 1.0 1 a", "product id"},
        {"127.0.0.2 00:90:e8:00:00:01 1 1 1 a", "firmware"},
        {"127.0.0.2 00:90:e8:00:00:01 1 1.0 3 a", "protocol version must be 1 or 2"},
        {"127.0.0.2 00:90:e8:00:00:01 1 1.0 1 !loud a", "unknown flag !loud"},
        {"127.0.0.2 00:90:e8:00:00:01 1 1.0 1 \"open", "no closing quote"},
        {"", "is not a host address"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseDeviceLine(c.line, error)) << c.line;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << " -> " << error;
    }
    std::string error;
    // A 256-character name is refused. Only the refusal is checked, not its reason.
    EXPECT_FALSE(parseDeviceLine("127.0.0.2 00:90:e8:00:00:01 1 1.0 1 " + std::string(256, 'n'), error));
}

TEST(FleetDescription, FileTextSkipsCommentsAndNamesBadLines)
{
    // Both CRLF and LF endings are read, and the "#" comment and blank line are skipped. The
    // product id "07" with a leading zero is accepted. The duplicate address is not a parse error,
    // so both devices are kept.
    const auto parsed = parseFleetText("# fleet\r\n\n127.0.2.1 00:90:e8:00:00:01 07 1.2 1 a\r\nbad line\n"
                                       "127.0.2.1 00:90:e8:00:00:01 07 1.2 1 twin",
                                       "f.txt");
    EXPECT_EQ(parsed.devices.size(), 2u);
    EXPECT_EQ(parsed.devices[0].name, "a");
    EXPECT_EQ(parsed.errors.size(), 1u);
    EXPECT_EQ(parsed.errors[0].rfind("f.txt:4: ", 0), 0u) << parsed.errors[0];
    EXPECT_EQ(findFleetConflict(parsed.devices), "two devices have the address 127.0.2.1");
}

TEST(FleetDescription, DemoAndGeneratedFleetsAreValid)
{
    for (const auto& fleet : {demoFleet(), generatedFleet(700)}) {
        EXPECT_FALSE(findFleetConflict(fleet));
        for (const VirtualDevice& device : fleet) {
            std::string error;
            // The round trip is compared through writeProbeAnswer rather than field by field, so
            // anything the probe answer depends on must survive describe().
            const auto again = parseDeviceLine(device.describe(), error);
            ASSERT_TRUE(again) << device.describe() << ": " << error;
            EXPECT_EQ(writeProbeAnswer(*again), writeProbeAnswer(device));
        }
    }
    EXPECT_EQ(demoFleet().size(), 8u);
    EXPECT_EQ(generatedFleet(700).size(), 700u);
}

TEST(FleetDescription, SerialPortFlagsNameWhatEachPortHasAttached)
{
    std::string error;
    const auto device = parseDeviceLine(
        "127.0.2.9 00:90:e8:00:00:09 52 1.3 1 !port1=loopback !port2=device:4f4B0d !port3=nothing !port4=refuse Bench",
        error);
    ASSERT_TRUE(device) << error;
    const SerialEquipmentMap& ports = device->behaviour.serialPorts;
    ASSERT_EQ(ports.size(), 4u);
    EXPECT_EQ(ports.at(1).kind, SerialEquipment::Kind::Loopback);
    EXPECT_EQ(ports.at(2).kind, SerialEquipment::Kind::Device);
    EXPECT_EQ(ports.at(2).answer, (std::vector<uint8_t>{0x4F, 0x4B, 0x0D}));
    EXPECT_EQ(ports.at(3).kind, SerialEquipment::Kind::Nothing);
    EXPECT_EQ(ports.at(4).kind, SerialEquipment::Kind::Refuse);
    EXPECT_EQ(device->name, "Bench");
    EXPECT_EQ(device->describe(),
              "127.0.2.9 00:90:e8:00:00:09 52 1.3 1 !port1=loopback !port2=device:4F4B0D !port3=nothing "
              "!port4=refuse \"Bench\"");

    struct Case {
        const char* flag;
        const char* reason;
    };
    const Case cases[] = {
        {"!port0=loopback", "port number from 1 to 255"},
        {"!port256=loopback", "port number from 1 to 255"},
        {"!portx=loopback", "port number from 1 to 255"},
        {"!port1=echo", "needs loopback, nothing, refuse or device:HEX"},
        {"!port1=", "needs loopback, nothing, refuse or device:HEX"},
        {"!port1=device:", "pairs of hexadecimal digits"},
        {"!port1=device:414", "pairs of hexadecimal digits"},
        {"!port1=device:4G", "pairs of hexadecimal digits"},
    };
    for (const Case& c : cases) {
        // The same error string is reused for every case. Each refusal must overwrite it with its
        // own reason.
        const auto refused = parseDeviceLine(std::string("127.0.2.9 00:90:e8:00:00:09 52 1.3 1 ") + c.flag, error);
        EXPECT_FALSE(refused) << c.flag;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.flag << " -> " << error;
    }
    // 8192 hex digits (4096 bytes) are accepted and 8194 (4097 bytes) are refused, so the size
    // limit lies between them.
    EXPECT_TRUE(parseDeviceLine("127.0.2.9 00:90:e8:00:00:09 52 1.3 1 !port1=device:" + std::string(8192, 'a'), error));
    EXPECT_FALSE(parseDeviceLine("127.0.2.9 00:90:e8:00:00:09 52 1.3 1 !port1=device:" + std::string(8194, 'a'), error));
}

}  // namespace
}  // namespace quenda::devsim
