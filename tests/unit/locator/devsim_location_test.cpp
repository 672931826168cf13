// The virtual devices' side of location reports, checked byte by byte.
#include <gtest/gtest.h>

#include "devsim/fleet_description.h"
#include "devsim/fleet_responder.h"
#include "devsim/location_report_writer.h"
#include "devsim/location_reporter.h"
#include "support/temp_dir.h"

namespace quenda::devsim {
namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

// A line that fails to parse fails the test with the parser's error and yields a default device,
// so the test can go on.
VirtualDevice device(const std::string& line)
{
    std::string error;
    auto parsed = parseDeviceLine(line, error);
    EXPECT_TRUE(parsed) << error;
    return parsed.value_or(VirtualDevice{});
}

TEST(DevsimLocationReport, RecordsInOrderWithPortsHighByteFirst)
{
    LocationFacts facts;
    facts.name = "kiln";
    facts.model = "Verrin";
    facts.serialNumber = "SN1";
    facts.mac = {0x00, 0x90, 0xE8, 0x10, 0x00, 0x05};
    facts.address = 0x7F000105;
    facts.tcpPorts = {7001, 0};
    // After the four leading bytes come records of type, length and value: name 1, model 2, serial
    // 3, MAC 4 with six bytes, address 5 with 0x7F000105 as 127, 0, 1, 5, and ports 6 with two
    // bytes each, high byte first: 7001 is 0x1B 0x59, and 0 is 0x00 0x00.
    EXPECT_EQ(writeLocationReport(facts),
              (Bytes{0xF1, 0xAA, 0xAA, 0xBC, 1, 4, 'k', 'i', 'l', 'n', 2, 6, 'V', 'e', 'r', 'r', 'i', 'n', 3, 3, 'S', 'N',
                     '1', 4, 6, 0x00, 0x90, 0xE8, 0x10, 0x00, 0x05, 5, 4, 127, 0, 1, 5, 6, 4, 0x1B, 0x59, 0x00, 0x00}));

    facts.name = std::string(300, 'n');
    const Bytes bytes = writeLocationReport(facts);
    // Index 5 is the name's length byte, after four leading bytes and the type byte; a 300-byte
    // name gives 255.
    EXPECT_EQ(bytes[5], 255) << "a long name is cut to 255 bytes";
    // The size sums the four leading bytes and each record's two header bytes plus its value: 255
    // name, 6 model, 3 serial, 6 MAC, 4 address, 4 for two ports.
    EXPECT_EQ(bytes.size(), 4 + 2 + 255 + 2 + 6 + 2 + 3 + 2 + 6 + 2 + 4 + 2 + 4);
}

TEST(DevsimLocationReport, FactsComeFromTheDeviceParameters)
{
    FleetResponder fleet({device("127.0.5.3 00:90:e8:00:05:03 93 1.3 2 kiln"),
                          device("127.0.5.9 00:90:e8:00:05:09 77 9.9 1 no definition")},
                         [](const std::string&) {}, false, test::dataDir());
    const LocationFacts kiln = locationFactsOf(fleet.devices()[0], fleet.runtime(0).store);
    EXPECT_EQ(kiln.name, "kiln");
    EXPECT_EQ(kiln.model, "Verrin");
    EXPECT_EQ(kiln.serialNumber, "SN000503");
    EXPECT_EQ(kiln.address, 0x7F000503u);
    EXPECT_EQ(kiln.tcpPorts, (std::vector<uint16_t>{4001, 4002, 4003, 4004, 4005, 4006, 4007, 4008}));

    // The second device has no model or ports in its parameters, so the model is empty and the
    // port list is empty, while name, serial and address are still filled.
    const LocationFacts bare = locationFactsOf(fleet.devices()[1], fleet.runtime(1).store);
    EXPECT_EQ(bare.name, "no definition");
    EXPECT_EQ(bare.model, "");
    EXPECT_EQ(bare.serialNumber, "SN000509");
    EXPECT_EQ(bare.address, 0x7F000509u);
    EXPECT_TRUE(bare.tcpPorts.empty());
}

TEST(DevsimLocationReporter, EveryDeviceReportsAtStartAndThenEveryInterval)
{
    FleetResponder fleet({device("127.0.5.1 00:90:e8:00:05:01 01 2.1 1 a"), device("127.0.5.2 00:90:e8:00:05:02 03 2.1 2 b")},
                         [](const std::string&) {}, false, test::dataDir());
    const auto start = LocationReporter::Clock::now();
    // The first report is due at once; due returns one report for each device, with the device's
    // address as source and the bytes writeLocationReport gives for its facts, then pushes nextDue
    // back by the 2s interval.
    LocationReporter reporter(fleet, 2s, start);
    EXPECT_EQ(reporter.nextDue(), start);
    const auto first = reporter.due(start);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].source, 0x7F000501u);
    EXPECT_EQ(first[1].source, 0x7F000502u);
    EXPECT_EQ(first[1].bytes, writeLocationReport(locationFactsOf(fleet.devices()[1], fleet.runtime(1).store)));
    EXPECT_EQ(reporter.nextDue(), start + 2s);
    EXPECT_TRUE(reporter.due(start + 1s).empty());
    EXPECT_EQ(reporter.due(start + 2s).size(), 2u);
}

TEST(DevsimLocationTarget, IsAnAddressOfThisHostAndAPort)
{
    const auto target = parseLocatingTarget("127.0.0.1:4000");
    ASSERT_TRUE(target);
    EXPECT_EQ(target->address, 0x7F000001u);
    EXPECT_EQ(target->port, 4000);
    for (const char* bad : {"127.0.0.1", "10.0.0.1:4000", "192.168.1.2:4000", "127.0.0.1:0", "127.0.0.1:70000",
                            "127.0.0:4000", "127.0.0.1.5:4000", "localhost:4000", "127.0.0.1:40x"})
        EXPECT_FALSE(parseLocatingTarget(bad)) << bad;
}

}  // namespace
}  // namespace quenda::devsim
