// What the virtual fleet does with reboot requests: a malformed one is logged and refused, and
// while a device is silent after a reboot, what reaches it is still logged.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/request_frame.h"
#include "devsim/fleet_description.h"
#include "devsim/fleet_responder.h"

namespace quenda::devsim {
namespace {

constexpr uint32_t kConsole = 0x7F000001;
constexpr uint32_t kDevice = 0x7F000201;

std::vector<uint8_t> rebootRequest(std::vector<uint8_t> data)
{
    // The request is built little-endian by the console-side frame writer, so the device's own
    // decoder reads the real wire format.
    RequestFrame frame(RequestHeader{MessageClass::ByIp, {}, "admin", "pw", ByteOrder::Little});
    frame.writeTransactionId(0x1234);
    frame.setCommand(0xF0);
    for (uint8_t byte : data)
        frame.appendByte(byte);
    std::vector<uint8_t> bytes = frame.finish();
    bytes.push_back(0x00);  // protocol 1 devices take a 0x00 after the checksum
    return bytes;
}

// Each test gets a fresh fleet holding the single device "Box", whose log lines land in m_log.
class FleetRebootTest : public ::testing::Test {
protected:
    // m_log must be declared before m_fleet. Members are built in declaration order, and the log
    // callback captures this and writes to m_log.
    FleetRebootTest() : m_fleet({device()}, [this](const std::string& line) { m_log.push_back(line); }) {}

    static VirtualDevice device()
    {
        std::string error;
        auto parsed = parseDeviceLine("127.0.2.1 00:90:E8:00:00:0a 01 1.2 1 Box", error);
        EXPECT_TRUE(parsed) << error;
        // If the line fails to parse, the failure is reported and a default device keeps the
        // fixture constructible.
        return parsed.value_or(VirtualDevice{});
    }

    std::vector<OutgoingDatagram> send(const std::vector<uint8_t>& bytes, std::chrono::steady_clock::time_point at)
    {
        // Every datagram comes from the console at port 40000 and is addressed to the device's
        // original address. The caller gives the arrival time, so the tests control the reboot
        // silence without sleeping.
        return m_fleet.respond(IncomingDatagram{bytes, kConsole, 40000, kDevice, at});
    }

    bool logged(const std::string& text) const
    {
        // This passes if any log line contains the text, so the checks don't depend on line order
        // or prefixes.
        return std::any_of(m_log.begin(), m_log.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    std::vector<std::string> m_log;
    FleetResponder m_fleet;
};

TEST_F(FleetRebootTest, AMalformedRebootIsLoggedAndRefused)
{
    const auto now = std::chrono::steady_clock::now();
    // Reboot data other than 00 00 00 gets no answer, counts as malformed and leaves the reboot
    // count at 0.
    EXPECT_TRUE(send(rebootRequest({0x01, 0x00, 0x00}), now).empty());
    EXPECT_EQ(m_fleet.runtime(0).reboots, 0u);
    EXPECT_EQ(m_fleet.malformedCount(), 1);
    EXPECT_TRUE(logged("reboot data is not 00 00 00: refused, no reboot"));
    // The device did not go silent: a proper reboot right after is answered.
    EXPECT_EQ(send(rebootRequest({0x00, 0x00, 0x00}), now).size(), 1u);
    EXPECT_EQ(m_fleet.runtime(0).reboots, 1u);
}

TEST_F(FleetRebootTest, WhileRebootingEveryDatagramIsStillLogged)
{
    const auto now = std::chrono::steady_clock::now();
    ASSERT_EQ(send(rebootRequest({0x00, 0x00, 0x00}), now).size(), 1u);
    // The log is cleared so that the check below only sees what arrived during the silence.
    m_log.clear();
    const auto during = now + std::chrono::milliseconds(10);
    // A valid reboot only 10 ms later is ignored but still logged, and it doesn't add to reboots.
    EXPECT_TRUE(send(rebootRequest({0x00, 0x00, 0x00}), during).empty());
    EXPECT_TRUE(logged("127.0.2.1 is rebooting and ignores the datagram from 127.0.0.1"));
    // This three-byte datagram is too short to decode. By the end the fleet has counted exactly
    // one malformed datagram, so a bad datagram is still counted while the device is silent.
    EXPECT_TRUE(send({0x03, 0xA8, 0x16}, during).empty());
    EXPECT_EQ(m_fleet.malformedCount(), 1);
    EXPECT_EQ(m_fleet.runtime(0).reboots, 1u);
}

// A reboot brings the device back at the address its IP parameter holds, within loopback only.
struct AddressChange {
    const char* configured;
    uint32_t expectedAddress;
    const char* expectedLog;
};

// A device whose product and firmware have a definition file, so that it has an IP parameter.
class FleetAddressChangeTest : public ::testing::TestWithParam<AddressChange> {
protected:
    // This fixture is built like FleetRebootTest. m_log again precedes m_fleet for the same
    // construction-order reason.
    FleetAddressChangeTest() : m_fleet({device()}, [this](const std::string& line) { m_log.push_back(line); }) {}

    static VirtualDevice device()
    {
        std::string error;
        // Firmware 2.1 differs from the 1.2 of the reboot tests. This device's store is expected
        // to hold a table with an "IP Address" row.
        auto parsed = parseDeviceLine("127.0.2.1 00:90:E8:00:00:0a 01 2.1 1 Box", error);
        EXPECT_TRUE(parsed) << error;
        return parsed.value_or(VirtualDevice{});
    }

    std::vector<OutgoingDatagram> send(const std::vector<uint8_t>& bytes, std::chrono::steady_clock::time_point at)
    {
        return m_fleet.respond(IncomingDatagram{bytes, kConsole, 40000, kDevice, at});
    }

    bool logged(const std::string& text) const
    {
        return std::any_of(m_log.begin(), m_log.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    std::vector<std::string> m_log;
    FleetResponder m_fleet;
};

TEST_P(FleetAddressChangeTest, RebootTakesTheConfiguredAddressWithinLoopbackOnly)
{
    const AddressChange& change = GetParam();
    DeviceRuntime& runtime = m_fleet.runtime(0);
    ASSERT_TRUE(runtime.store.hasTable());
    const auto row = runtime.store.table().findByLabel("IP Address", 0);
    ASSERT_TRUE(row);
    // The address is set as text in the device's parameter store before the reboot, the same way a
    // console write would leave it.
    runtime.store.setText(*row, change.configured);

    const auto now = std::chrono::steady_clock::now();
    const auto answers = send(rebootRequest({0x00, 0x00, 0x00}), now);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers.front().source, kDevice) << "the reboot is answered from the old address";
    EXPECT_EQ(m_fleet.devices().front().address, change.expectedAddress);
    EXPECT_TRUE(logged(change.expectedLog)) << change.configured;

    // After the reboot's silence the probe is answered at the device's address only.
    const auto later = now + std::chrono::hours(1);
    const std::vector<uint8_t> probe{0x03, 0xA8, 0x16, 0xDA};
    const auto there = m_fleet.respond(IncomingDatagram{probe, kConsole, 40000, change.expectedAddress, later});
    ASSERT_EQ(there.size(), 1u);
    EXPECT_EQ(there.front().source, change.expectedAddress);
    if (change.expectedAddress != kDevice) {
        m_log.clear();
        EXPECT_TRUE(m_fleet.respond(IncomingDatagram{probe, kConsole, 40000, kDevice, later}).empty());
        EXPECT_TRUE(logged("no device at 127.0.2.1"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, FleetAddressChangeTest,
    ::testing::Values(AddressChange{"127.0.9.9", 0x7F000909, "127.0.2.1 moves to 127.0.9.9 as it reboots"},
                      AddressChange{"10.0.0.5", kDevice, "127.0.2.1 keeps its address: the IP parameter 10.0.0.5 is outside 127.0.0.0/8"}));

}  // namespace
}  // namespace quenda::devsim
