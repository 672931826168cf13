// The virtual fleet against hand-written datagrams, inside a private network namespace.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/devsim_process.h"
#include "support/temp_dir.h"
#include "support/virtual_fleet.h"

namespace quenda {
namespace {

using Bytes = std::vector<uint8_t>;
using Answer = std::pair<std::string, Bytes>;  // sender address, datagram

// Protocol 1 and 2, product ids below and above 50 (49 and 50 at the edge), a name with
// blanks, an empty name, one device answering on two addresses and one bad checksum.
constexpr const char* kFleet =
    "# mixed fleet\n"
    "127.0.2.1 00:90:e8:00:00:01 07 1.2 1 Lab Rack 1\n"
    "127.0.2.2 00:90:e8:00:00:02 50 3.4 2 \"\"\n"
    "\n"
    "127.0.2.3 00:90:e8:00:00:03 49 0.9 2 x\n"
    "127.0.2.4 00:90:e8:00:00:01 07 1.2 1 Lab Rack 1\n"
    "127.0.2.5 00:90:e8:00:00:05 93 2.0 1 !bad-checksum bad\n";

const Bytes kProbe{0x03, 0xA8, 0x16, 0xDA};
const Bytes kAnswerLabRack{0x03, 0xA8, 0x16, 0xDA, 0x00, 0x90, 0xE8, 0x00, 0x00, 0x01, 0x07, 0x01, 0x02,
                           0x0A, 'L',  'a',  'b',  ' ',  'R',  'a',  'c',  'k',  ' ',  '1',  0x29, 0x06};
const Bytes kAnswerEmptyName{0x03, 0xA8, 0x16, 0xDB, 0x00, 0x90, 0xE8, 0x00, 0x00,
                             0x02, 0x02, 0x32, 0x03, 0x04, 0x00, 0x03, 0x51};
const Bytes kAnswer49{0x03, 0xA8, 0x16, 0xDB, 0x00, 0x90, 0xE8, 0x00, 0x00, 0x03, 0x02, 0x31, 0x00, 0x09, 0x01, 'x', 0xCC, 0x03};
// The correct sum is 0x04A1; this device adds one.
const Bytes kAnswerBadChecksum{0x03, 0xA8, 0x16, 0xDA, 0x00, 0x90, 0xE8, 0x00, 0x00, 0x05,
                               0x5D, 0x02, 0x00, 0x03, 'b',  'a',  'd',  0x04, 0xA2};

// A console-side socket on a port chosen by the system, able to broadcast.
class ConsoleSocket final {
public:
    ConsoleSocket()
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        const int on = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        sockaddr_in any{};
        any.sin_family = AF_INET;
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&any), sizeof any);
    }
    // The object owns the descriptor, and copying is deleted so that only one owner ever closes
    // it.
    ~ConsoleSocket() { ::close(m_fd); }
    ConsoleSocket(const ConsoleSocket&) = delete;
    ConsoleSocket& operator=(const ConsoleSocket&) = delete;

    void send(const char* address, const Bytes& datagram)
    {
        sockaddr_in target{};
        target.sin_family = AF_INET;
        // Every datagram goes to port 2002 on the given dotted address, and collect expects
        // replies from that same port.
        target.sin_port = htons(2002);
        ::inet_pton(AF_INET, address, &target.sin_addr);
        // A short or failed send fails the test. Being an ASSERT in a void helper, it returns only
        // from send, and the calling test goes on.
        ASSERT_EQ(::sendto(m_fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof target),
                  static_cast<ssize_t>(datagram.size()));
    }

    // Every datagram that arrives until the line has been quiet for quietMs.
    std::multiset<Answer> collect(int quietMs = 500)
    {
        // A multiset makes the comparison ignore arrival order while still counting identical
        // answers separately.
        std::multiset<Answer> answers;
        pollfd entry{m_fd, POLLIN, 0};
        // poll returns 0 once quietMs pass without data, which ends collection, and a negative
        // result ends it too. Each arrival restarts the wait, so with the default of 500, answers
        // 400 ms apart keep being collected.
        while (::poll(&entry, 1, quietMs) > 0) {
            uint8_t buffer[2048];
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t size = ::recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (size < 0) {
                ADD_FAILURE() << "recvfrom failed";
                break;
            }
            // Every answer must come from port 2002, the port the probes were sent to.
            EXPECT_EQ(ntohs(from.sin_port), 2002);
            char text[INET_ADDRSTRLEN];
            ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
            // Answers are keyed by the sender's dotted address, so devices are told apart by where
            // they answered from, not by the bytes they sent.
            answers.emplace(text, Bytes(buffer, buffer + size));
        }
        return answers;
    }

private:
    int m_fd = -1;
};

class DevsimProbe : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With failOnMalformed set, the malformed-request test below expects stop to return 3,
        // while the other tests here expect 0.
        ASSERT_TRUE(m_devsim.start({.description = kFleet, .failOnMalformed = true}));
    }

    test::VirtualFleet m_devsim;
    ConsoleSocket m_console;
};

TEST_F(DevsimProbe, BroadcastProbeIsAnsweredByEveryDeviceFromItsOwnAddress)
{
    m_console.send("255.255.255.255", kProbe);
    const std::multiset<Answer> expected{
        {"127.0.2.1", kAnswerLabRack},   {"127.0.2.2", kAnswerEmptyName},   {"127.0.2.3", kAnswer49},
        {"127.0.2.4", kAnswerLabRack},   {"127.0.2.5", kAnswerBadChecksum},
    };
    // collect waits for 500 ms of quiet, so all five answers must arrive without a longer gap
    // between them.
    EXPECT_EQ(m_console.collect(), expected);
    EXPECT_EQ(m_devsim.stop(), 0) << m_devsim.errorOutput();
}

TEST_F(DevsimProbe, UnicastProbeIsAnsweredByThatDeviceOnly)
{
    // Each unicast probe is collected before the next is sent, so an answer cannot be credited to
    // the wrong probe.
    m_console.send("127.0.2.2", kProbe);
    EXPECT_EQ(m_console.collect(), (std::multiset<Answer>{{"127.0.2.2", kAnswerEmptyName}}));
    m_console.send("127.0.2.3", kProbe);
    EXPECT_EQ(m_console.collect(), (std::multiset<Answer>{{"127.0.2.3", kAnswer49}}));
    m_console.send("127.0.2.9", kProbe);
    EXPECT_TRUE(m_console.collect(300).empty());
    EXPECT_EQ(m_devsim.stop(), 0) << m_devsim.errorOutput();
    EXPECT_NE(m_devsim.errorOutput().find("no device at 127.0.2.9"), std::string::npos);
}

TEST_F(DevsimProbe, WellFormedManagementRequestsAreAccepted)
{
    // Get everything to the protocol 1 device (product 07): the message and one 0x00.
    m_console.send("127.0.2.1", {0x03, 0xA8, 0x16, 0xDA, 0x00, 0x00, 0x09, 0x00, 0x34, 0x12, 0xA0, 0x01, 0x00, 0x00,
                                 0x00, 0x8B, 0x02, 0x00});
    // The same for the protocol 2 device (product 50): class 0xDB, high byte first, no pad,
    // once by broadcast as for a device found by probe.
    const Bytes classDb{0x03, 0xA8, 0x16, 0xDB, 0x00, 0x90, 0xE8, 0x00, 0x00, 0x02, 0x02, 0x00, 0x00,
                        0x00, 0x09, 0x12, 0x34, 0xA0, 0x01, 0x00, 0x00, 0x00, 0x04, 0x08};
    m_console.send("127.0.2.2", classDb);
    m_console.send("255.255.255.255", classDb);
    // The answers are drained and ignored. The test only checks that none of the three requests,
    // including the broadcast class 0xDB one, is logged as malformed.
    m_console.collect(300);
    EXPECT_EQ(m_devsim.stop(), 0) << m_devsim.errorOutput();
    EXPECT_EQ(m_devsim.errorOutput().find("malformed"), std::string::npos) << m_devsim.errorOutput();
}

TEST_F(DevsimProbe, MalformedRequestsAreLoggedWithTheirReasonAndFailTheRun)
{
    struct Case {
        const char* to;
        Bytes datagram;
        const char* reason;
    };
    // Each case is sent once, and its reason text must appear somewhere in the simulator's log.
    const Case cases[] = {
        {"127.0.2.1", {0x03, 0xA8, 0x17, 0xDA}, "wrong signature"},
        {"127.0.2.1", {0x03, 0xA8, 0x16, 0xDD}, "a probe must use class 0xDA"},
        {"127.0.2.1", {0x03, 0xA8, 0x16, 0xDC, 0x00}, "unknown class byte 220"},
        {"127.0.2.1",
         {0x03, 0xA8, 0x16, 0xDA, 0x00, 0x00, 0x09, 0x00, 0x34, 0x12, 0xA0, 0x01, 0x00, 0x00, 0x00, 0x8B, 0x02},
         "the 0x00 byte after the checksum is missing"},
        {"127.0.2.1",
         {0x03, 0xA8, 0x16, 0xDA, 0x00, 0x00, 0x09, 0x00, 0x34, 0x12, 0xA0, 0x01, 0x00, 0x00, 0x00, 0x8C, 0x02, 0x00},
         "checksum 652, expected 651"},
        {"127.0.2.1", {0x03, 0xA8, 0x16, 0xDA, 0x00, 0x00, 0x20, 0x00, 0x34, 0x12, 0xA0, 0x00, 0x00},
         "body length 32 runs past the datagram"},
        {"127.0.2.1", {0x03, 0xA8, 0x16, 0xDA, 0x05, 'a', 'd'}, "ends inside the user name"},
        // A class 0xDB get for MAC ...:07 sent to the device whose MAC ends in :02.
        {"127.0.2.2",
         {0x03, 0xA8, 0x16, 0xDB, 0x00, 0x90, 0xE8, 0x00, 0x00, 0x07, 0x02, 0x00, 0x00,
          0x00, 0x09, 0x12, 0x34, 0xA0, 0x01, 0x00, 0x00, 0x00, 0x04, 0x0D},
         "addressed to another MAC"},
        {"255.255.255.255",
         {0x03, 0xA8, 0x16, 0xDA, 0x00, 0x00, 0x09, 0x00, 0x34, 0x12, 0xA0, 0x01, 0x00, 0x00, 0x00, 0x8B, 0x02, 0x00},
         "a class 0xDA management request must not be broadcast"},
    };
    // All cases are sent before anything is collected, and none of them may draw an answer.
    for (const Case& c : cases)
        m_console.send(c.to, c.datagram);
    EXPECT_TRUE(m_console.collect(300).empty());
    EXPECT_EQ(m_devsim.stop(), 3);
    const std::string log = m_devsim.errorOutput();
    for (const Case& c : cases)
        EXPECT_NE(log.find(c.reason), std::string::npos) << c.reason << "\n" << log;
    // The count must equal the number of entries in cases, nine, so adding a case means changing
    // this text too.
    EXPECT_NE(log.find("9 malformed requests"), std::string::npos) << log;
}

TEST(DevsimRun, ExitAfterEndsTheRunAndBadFleetsAreRefused)
{
    test::DevsimProcess timed;
    // With --exit-after 0.5 the demo run ends on its own with status 0, without stop being called.
    ASSERT_TRUE(timed.start({"--demo", "--exit-after", "0.5"}));
    EXPECT_EQ(timed.waitForExit(), 0);

    test::TempDir dir;
    dir.write("fleet.txt", "127.0.3.1 00:90:e8:00:00:01 07 1.2 1 a\n10.0.0.5 00:90:e8:00:00:02 07 1.2 1 b\n"
                           "127.0.3.1 00:90:e8:00:00:03 07 1.2 3 c\n");
    test::DevsimProcess refused;
    // A refused fleet makes start report failure and the process exit with 2, with messages
    // prefixed by file name and line number.
    EXPECT_FALSE(refused.start({"--fleet", QString::fromStdString(dir.file("fleet.txt")), "--exit-after", "5"}));
    EXPECT_EQ(refused.waitForExit(), 2);
    const std::string log = refused.errorOutput();
    EXPECT_NE(log.find("fleet.txt:2: address \"10.0.0.5\" is not a host address in 127.0.0.0/8"), std::string::npos) << log;
    EXPECT_NE(log.find("fleet.txt:3: protocol version must be 1 or 2"), std::string::npos) << log;
}

}  // namespace
}  // namespace quenda
