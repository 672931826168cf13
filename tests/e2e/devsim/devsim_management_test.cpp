// The virtual fleet's get, set, reboot and monitor answers and its faults, against
// hand-written datagrams from the message tables, inside a private network namespace.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console_udp.h"
#include "support/virtual_fleet.h"

namespace quenda {
namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

// QX100 (03, low byte first, protocol 1) and Ostrin (50, high byte first, protocol 2), both
// with one serial port; Lumat (52, four ports) with credentials; one device per fault.
constexpr const char* kFleet =
    "127.0.3.1 00:90:e8:00:03:01 03 2.1 1 Lab A\n"
    "127.0.3.2 00:90:e8:00:03:02 50 1.4 2 Gate\n"
    "127.0.3.3 00:90:e8:00:03:03 52 1.3 1 !user=admin !password=secret Locked\n"
    "127.0.3.4 00:90:e8:00:03:04 03 2.1 1 !reboot=1.5 Sleepy\n"
    "127.0.3.10 00:90:e8:00:03:10 03 2.1 1 !silent quiet\n"
    "127.0.3.11 00:90:e8:00:03:11 03 2.1 1 !delay=600 slow\n"
    "127.0.3.12 00:90:e8:00:03:12 03 2.1 1 !bad-checksum sloppy\n"
    "127.0.3.13 00:90:e8:00:03:13 03 2.1 1 !refuse grumpy\n"
    "127.0.3.14 00:90:e8:00:03:14 03 2.1 1 !truncate=12 short\n"
    "127.0.3.15 00:90:e8:00:03:15 03 2.1 1 !unknown-id odd\n"
    "127.0.3.16 00:90:e8:00:03:16 93 1.3 2 Big\n";

const Bytes kProbe{0x03, 0xA8, 0x16, 0xDA};
// Get everything (the record 01 00 00 00), class 0xDA, empty credentials, low byte first,
// transaction id 34 12, checksum 8B 02 and the pad byte.
const Bytes kGetAllLe{0x03, 0xA8, 0x16, 0xDA, 0x00, 0x00, 0x09, 0x00, 0x34, 0x12, 0xA0,
                      0x01, 0x00, 0x00, 0x00, 0x8B, 0x02, 0x00};
// The same to Gate: class 0xDB with its MAC and 0x02, high byte first, no pad.
const Bytes kGetAllGate{0x03, 0xA8, 0x16, 0xDB, 0x00, 0x90, 0xE8, 0x00, 0x03, 0x02, 0x02, 0x00,
                        0x00, 0x00, 0x09, 0x12, 0x34, 0xA0, 0x01, 0x00, 0x00, 0x00, 0x04, 0x0B};
// To Locked (high byte first, protocol 1): admin/secret, admin/wrong, and after the set
// admin/newpass asking for 2.1.2 alone.
const Bytes kGetAllLockedAdminSecret{0x03, 0xA8, 0x16, 0xDA, 0x05, 0x61, 0x64, 0x6D, 0x69, 0x6E,
                                     0x06, 0x73, 0x65, 0x63, 0x72, 0x65, 0x74, 0x00, 0x09, 0x00,
                                     0x2A, 0xA0, 0x01, 0x00, 0x00, 0x00, 0x07, 0x09, 0x00};
const Bytes kGetAllLockedAdminWrong{0x03, 0xA8, 0x16, 0xDA, 0x05, 0x61, 0x64, 0x6D, 0x69, 0x6E,
                                    0x05, 0x77, 0x72, 0x6F, 0x6E, 0x67, 0x00, 0x09, 0x00, 0x2B,
                                    0xA0, 0x01, 0x00, 0x00, 0x00, 0x06, 0xB0, 0x00};
// Set 2.1.2 (password, 16 bytes) to "newpass".
const Bytes kSetLockedPassword{0x03, 0xA8, 0x16, 0xDA, 0x05, 0x61, 0x64, 0x6D, 0x69, 0x6E, 0x06, 0x73, 0x65, 0x63,
                               0x72, 0x65, 0x74, 0x00, 0x1B, 0x00, 0x2C, 0xB0, 0x03, 0x02, 0x01, 0x02, 0x00, 0x10,
                               0x6E, 0x65, 0x77, 0x70, 0x61, 0x73, 0x73, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                               0x00, 0x00, 0x0A, 0x45, 0x00};
const Bytes kGetLockedPasswordNew{0x03, 0xA8, 0x16, 0xDA, 0x05, 0x61, 0x64, 0x6D, 0x69, 0x6E, 0x07,
                                  0x6E, 0x65, 0x77, 0x70, 0x61, 0x73, 0x73, 0x00, 0x0B, 0x00, 0x2D,
                                  0xA0, 0x03, 0x02, 0x01, 0x02, 0x00, 0x00, 0x07, 0x91, 0x00};
const Bytes kRebootLe{0x03, 0xA8, 0x16, 0xDA, 0x00, 0x00, 0x08, 0x00, 0x21, 0x43, 0xF0, 0x00, 0x00, 0x00, 0xF7, 0x02, 0x00};
// Monitor requests (class 0xDD with the MAC): port list (transaction id 0x0063) and port
// status of port 1 (transaction id 5000), to Gate and to Lab A (low byte first, padded).
const Bytes kPortListGate{0x03, 0xA8, 0x16, 0xDD, 0x00, 0x90, 0xE8, 0x00, 0x03, 0x02, 0x00,
                          0x00, 0x00, 0x07, 0x00, 0x63, 0xD4, 0x00, 0x00, 0x04, 0x59};
const Bytes kPortStatusGate{0x03, 0xA8, 0x16, 0xDD, 0x00, 0x90, 0xE8, 0x00, 0x03, 0x02, 0x00,
                            0x00, 0x00, 0x07, 0x13, 0x88, 0xD6, 0x01, 0x00, 0x04, 0x94};
const Bytes kPortListLabA{0x03, 0xA8, 0x16, 0xDD, 0x00, 0x90, 0xE8, 0x00, 0x03, 0x01, 0x00,
                          0x00, 0x07, 0x00, 0x63, 0x00, 0xD4, 0x00, 0x00, 0x58, 0x04, 0x00};
const Bytes kPortStatusLabA{0x03, 0xA8, 0x16, 0xDD, 0x00, 0x90, 0xE8, 0x00, 0x03, 0x01, 0x00,
                            0x00, 0x07, 0x00, 0x88, 0x13, 0xD6, 0x01, 0x00, 0x93, 0x04, 0x00};
// The table 5.1.0 (serial port 1) and the single parameter 3.1.2 (IP address) from Lab A.
const Bytes kGetPortTableAndIpLabA{0x03, 0xA8, 0x16, 0xDA, 0x00, 0x00, 0x11, 0x00, 0x34, 0x12, 0xA0, 0x03, 0x05,
                                   0x01, 0x00, 0x00, 0x00, 0x03, 0x03, 0x01, 0x02, 0x00, 0x00, 0xA4, 0x02, 0x00};

Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes text(std::string_view value, size_t size)
{
    Bytes out(value.begin(), value.end());
    out.resize(size, 0);
    return out;
}

Bytes zeros(size_t size)
{
    return Bytes(size, 0);
}

Bytes withSum(Bytes message, bool highByteFirst)
{
    unsigned sum = 0;
    for (const uint8_t byte : message)
        sum += byte;
    const auto high = static_cast<uint8_t>((sum >> 8) & 0xFF);
    const auto low = static_cast<uint8_t>(sum & 0xFF);
    message.push_back(highByteFirst ? high : low);
    message.push_back(highByteFirst ? low : high);
    return message;
}

// The rows of the one-port definition files without a time class (QX100 2.1, Ostrin 1.4),
// in definition order, with the values a fresh device holds. Lab A writes its numbers low
// byte first and its IP addresses reversed; Gate high byte first and in written order.
Bytes serialPortOne(bool high)
{
    auto n2 = [high](uint8_t a, uint8_t b) { return high ? Bytes{a, b} : Bytes{b, a}; };
    auto n4 = [high](uint8_t a, uint8_t b, uint8_t c, uint8_t d) { return high ? Bytes{a, b, c, d} : Bytes{d, c, b, a}; };
    return cat({text("Port 1", 16), n4(0, 0, 0x25, 0x80), {0x03}, {0}, {0}, {0}, {0}, {0}, n2(0x0F, 0xA1), zeros(4),
                zeros(2), zeros(2), zeros(2), {0}, {0}, {1}, zeros(4), {0}, zeros(2), {0}, n4(0, 0, 0x10, 0)});
}

Bytes oneTableValues(bool high, std::string_view model, std::string_view firmware, std::string_view name,
                     uint8_t lastMacByte, std::string_view serial)
{
    auto n2 = [high](uint8_t a, uint8_t b) { return high ? Bytes{a, b} : Bytes{b, a}; };
    auto n4 = [high](uint8_t a, uint8_t b, uint8_t c, uint8_t d) { return high ? Bytes{a, b, c, d} : Bytes{d, c, b, a}; };
    const Bytes system = cat({text(model, 16), text(firmware, 16), text(name, 32), {0x00, 0x90, 0xE8, 0x00, 0x03, lastMacByte},
                              text(serial, 16), zeros(4), n4(0x42, 0x12, 0x00, 0x00), {0x00}});
    const Bytes administration = cat({zeros(16), zeros(16), zeros(4), {0}, {0}, {3}});
    const Bytes network = cat({{0}, n4(127, 0, 3, lastMacByte), n4(255, 0, 0, 0), zeros(4), zeros(4), zeros(4),
                               zeros(2), n2(0x05, 0xDC)});
    const Bytes snmp = cat({{0}, text("public", 16), text("private", 16), zeros(4), zeros(4), text("public", 16),
                            zeros(32), zeros(32)});
    const Bytes locating = cat({{0}, zeros(4), zeros(2), zeros(4)});
    return cat({system, administration, network, snmp, serialPortOne(high), locating, zeros(16)});
}

// The answer head up to and including the response code.
Bytes answerHead(std::initializer_list<Bytes> front, Bytes bodyLength, Bytes transactionId, uint8_t code)
{
    return cat({{0x03, 0xA8, 0x16}, cat(front), bodyLength, transactionId, {code}});
}

class DevsimManagement : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_devsim.start({.description = kFleet, .failOnMalformed = true}));
    }

    // Sends the request and returns the one answer that comes back from the address.
    Bytes exchange(const char* address, const Bytes& request)
    {
        EXPECT_TRUE(m_console.send(address, request));
        const auto answers = m_console.collect(300ms);
        EXPECT_EQ(answers.size(), 1u) << "to " << address;
        if (answers.size() != 1)
            return {};
        EXPECT_EQ(answers[0].from, address);
        return answers[0].bytes;
    }

    void expectCleanRun()
    {
        EXPECT_EQ(m_devsim.stop(), 0) << m_devsim.errorOutput();
        EXPECT_EQ(m_devsim.errorOutput().find("malformed"), std::string::npos) << m_devsim.errorOutput();
    }

    test::VirtualFleet m_devsim;
    test::ConsoleUdp m_console;
};

TEST_F(DevsimManagement, GetOfEverythingAnswersTheWholeTableInEachByteOrder)
{
    const Bytes labA = oneTableValues(false, "QX100", "V2.1.0", "Lab A", 0x01, "SN000301");
    ASSERT_EQ(labA.size(), 360u);
    // L = 5 + record (01 00, value length, 360 value bytes) = 369.
    EXPECT_EQ(exchange("127.0.3.1", kGetAllLe),
              withSum(cat({answerHead({{0xDA, 0x00, 0x00}}, {0x71, 0x01}, {0x34, 0x12}, 0xA2), {0x01, 0x00, 0x68, 0x01},
                           labA}),
                      false));

    const Bytes gate = oneTableValues(true, "Ostrin", "V1.4.1", "Gate", 0x02, "SN000302");
    const Bytes gateAnswer =
        withSum(cat({answerHead({{0xDB, 0x00, 0x90, 0xE8, 0x00, 0x03, 0x02, 0x02, 0x00, 0x00}}, {0x01, 0x71},
                                {0x12, 0x34}, 0xA2),
                     {0x01, 0x00, 0x01, 0x68}, gate}),
                true);
    EXPECT_EQ(exchange("127.0.3.2", kGetAllGate), gateAnswer);
    // A protocol 2 device found by broadcast probe gets its requests by broadcast: only the
    // device with the MAC answers.
    EXPECT_TRUE(m_console.send("255.255.255.255", kGetAllGate));
    const auto answers = m_console.collect(300ms);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].from, "127.0.3.2");
    EXPECT_EQ(answers[0].bytes, gateAnswer);
    expectCleanRun();
}

TEST_F(DevsimManagement, GetOfATableAndOfASingleParameter)
{
    // 5.1.0: the 21 port rows (53 bytes); 3.1.2: the IP address 127.0.3.1, reversed.
    const Bytes records = cat({{0x03, 0x05, 0x01, 0x00, 0x35, 0x00}, serialPortOne(false),
                               {0x03, 0x03, 0x01, 0x02, 0x04, 0x00, 0x01, 0x03, 0x00, 0x7F}});
    const auto bodyLength = static_cast<uint8_t>(5 + records.size());
    EXPECT_EQ(exchange("127.0.3.1", kGetPortTableAndIpLabA),
              withSum(cat({answerHead({{0xDA, 0x00, 0x00}}, {bodyLength, 0x00}, {0x34, 0x12}, 0xA2), records}), false));
    expectCleanRun();
}

TEST_F(DevsimManagement, AnswerTooBigForOneDatagramIsSplitBetweenWholeRecords)
{
    // Every row of the eight serial ports of Big (93, high byte first, protocol 2), one by
    // one: 168 records whose answer needs about 1600 bytes.
    Bytes records;
    std::vector<Bytes> ids;
    for (uint8_t port = 1; port <= 8; ++port)
        for (uint8_t row = 1; row <= 21; ++row) {
            ids.push_back({0x03, 0x05, port, row});
            records.insert(records.end(), {0x03, 0x05, port, row, 0x00, 0x00});
        }
    const Bytes front{0x03, 0xA8, 0x16, 0xDB, 0x00, 0x90, 0xE8, 0x00, 0x03, 0x16, 0x02, 0x00, 0x00};
    const auto bodyLength = static_cast<uint16_t>(5 + records.size());
    const Bytes request = withSum(cat({front, {static_cast<uint8_t>(bodyLength >> 8), static_cast<uint8_t>(bodyLength)},
                                       {0x0B, 0xB8, 0xA0}, records}),
                                  true);
    ASSERT_TRUE(m_console.send("127.0.3.16", request));
    const auto answers = m_console.collect(400ms);
    ASSERT_EQ(answers.size(), 2u);
    size_t next = 0;
    for (const auto& answer : answers) {
        const Bytes& bytes = answer.bytes;
        EXPECT_LE(bytes.size(), 1400u);
        ASSERT_GT(bytes.size(), 20u);
        EXPECT_TRUE(std::equal(front.begin(), front.end(), bytes.begin()));
        const size_t length = static_cast<size_t>(bytes[13] << 8 | bytes[14]);
        ASSERT_EQ(13 + length + 2, bytes.size());
        EXPECT_EQ(withSum(Bytes(bytes.begin(), bytes.end() - 2), true), bytes);
        EXPECT_EQ(bytes[15], 0x0B);
        EXPECT_EQ(bytes[16], 0xB8);
        EXPECT_EQ(bytes[17], 0xA2);
        // Whole records in request order, each carrying its row's size.
        for (size_t at = 18; at < bytes.size() - 2; ++next) {
            ASSERT_LT(next, ids.size());
            ASSERT_TRUE(std::equal(ids[next].begin(), ids[next].end(), bytes.begin() + static_cast<long>(at)));
            at += 4;
            const size_t valueLength = static_cast<size_t>(bytes[at] << 8 | bytes[at + 1]);
            at += 2 + valueLength;
            ASSERT_LE(at, bytes.size() - 2);
        }
    }
    EXPECT_EQ(next, ids.size());
    expectCleanRun();
}

TEST_F(DevsimManagement, PasswordChangeTakesEffectForTheNextRequest)
{
    const Bytes lockedFront{0xDA, 0x05, 'a', 'd', 'm', 'i', 'n'};
    // Wrong credentials: refused, the answer carrying the request's credentials.
    EXPECT_EQ(exchange("127.0.3.3", kGetAllLockedAdminWrong),
              withSum(answerHead({lockedFront, {0x05, 'w', 'r', 'o', 'n', 'g'}}, {0x00, 0x05}, {0x00, 0x2B}, 0xC0), true));
    // The set is answered with the old credentials.
    EXPECT_EQ(exchange("127.0.3.3", kSetLockedPassword),
              withSum(answerHead({lockedFront, {0x06, 's', 'e', 'c', 'r', 'e', 't'}}, {0x00, 0x05}, {0x00, 0x2C}, 0xB2),
                      true));
    // The old password is refused now, the new one accepted and readable as 2.1.2.
    EXPECT_EQ(exchange("127.0.3.3", kGetAllLockedAdminSecret),
              withSum(answerHead({lockedFront, {0x06, 's', 'e', 'c', 'r', 'e', 't'}}, {0x00, 0x05}, {0x00, 0x2A}, 0xC0),
                      true));
    EXPECT_EQ(exchange("127.0.3.3", kGetLockedPasswordNew),
              withSum(cat({answerHead({lockedFront, {0x07, 'n', 'e', 'w', 'p', 'a', 's', 's'}}, {0x00, 0x1B}, {0x00, 0x2D},
                                      0xA2),
                           {0x03, 0x02, 0x01, 0x02, 0x00, 0x10}, text("newpass", 16)}),
                      true));
    // A device without credentials accepts whatever a request carries.
    const Bytes withCredentials{0x03, 0xA8, 0x16, 0xDA, 0x05, 0x61, 0x64, 0x6D, 0x69, 0x6E, 0x06, 0x73, 0x65, 0x63, 0x72,
                                0x65, 0x74, 0x09, 0x00, 0x2A, 0x00, 0xA0, 0x01, 0x00, 0x00, 0x00, 0x09, 0x07, 0x00};
    const Bytes open = exchange("127.0.3.1", withCredentials);
    ASSERT_GT(open.size(), 22u);
    EXPECT_EQ(open[21], 0xA2);
    expectCleanRun();
}

TEST_F(DevsimManagement, RebootIsAnsweredThenTheDeviceIsSilentForItsTime)
{
    EXPECT_EQ(exchange("127.0.3.4", kRebootLe),
              withSum(answerHead({{0xDA, 0x00, 0x00}}, {0x05, 0x00}, {0x21, 0x43}, 0xFF), false));
    const auto rebooted = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_console.send("127.0.3.4", kProbe));
    ASSERT_TRUE(m_console.send("127.0.3.4", kGetAllLe));
    EXPECT_TRUE(m_console.collect(500ms).empty());
    std::this_thread::sleep_until(rebooted + 1600ms);
    ASSERT_TRUE(m_console.send("127.0.3.4", kGetAllLe));
    const auto answer = m_console.receive(1000ms);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->bytes[10], 0xA2);
    expectCleanRun();
}

TEST_F(DevsimManagement, PortListAndPortStatusAnswers)
{
    const Bytes names{0x06, 'S', 't', 'a', 't', 'u', 's', 0x09, 'H', 'o', 's', 't', ' ', 'M', 'o', 'd', 'e',
                      0x08, 'T', 'C', 'P', ' ', 'P', 'o', 'r', 't', 0x09, 'B', 'a', 'u', 'd', ' ', 'R', 'a', 't', 'e',
                      0x0B, 'C', 'o', 'n', 'n', 'e', 'c', 't', 'i', 'o', 'n', 's', 0x08, 'T', 'x', ' ', 'B', 'y', 't', 'e',
                      's', 0x08, 'R', 'x', ' ', 'B', 'y', 't', 'e', 's'};
    ASSERT_EQ(names.size(), 66u);
    // L = 2 + the bytes of the name records: the console's counter ends at 2.
    const Bytes gateFront{0xDD, 0x00, 0x90, 0xE8, 0x00, 0x03, 0x02, 0x00, 0x00};
    EXPECT_EQ(exchange("127.0.3.2", kPortListGate),
              withSum(cat({answerHead({gateFront}, {0x00, 0x44}, {0x00, 0x63}, 0xD5), {0x01}, names}), true));
    const Bytes labFront{0xDD, 0x00, 0x90, 0xE8, 0x00, 0x03, 0x01, 0x00, 0x00};
    EXPECT_EQ(exchange("127.0.3.1", kPortListLabA),
              withSum(cat({answerHead({labFront}, {0x44, 0x00}, {0x63, 0x00}, 0xD5), {0x01}, names}), false));

    // Port 1: state, host mode and TCP port from its parameters (TCP, 4001), baud rate,
    // connections and the two byte counters: listening, with no client and no traffic yet.
    auto statusTexts = [](const Bytes& answer, size_t recordsAt) {
        std::vector<std::string> texts;
        for (size_t at = recordsAt; at + 2 < answer.size(); at += 1 + answer[at])
            texts.emplace_back(answer.begin() + static_cast<long>(at) + 1,
                               answer.begin() + static_cast<long>(at) + 1 + answer[at]);
        return texts;
    };
    const Bytes first = exchange("127.0.3.2", kPortStatusGate);
    ASSERT_GT(first.size(), 19u);
    EXPECT_EQ(Bytes(first.begin(), first.begin() + 18),
              cat({{0x03, 0xA8, 0x16}, gateFront, {static_cast<uint8_t>((first.size() - 18) >> 8),
                                                   static_cast<uint8_t>(first.size() - 18)},
                   {0x13, 0x88, 0xD7, 0x01}}));
    EXPECT_EQ(withSum(Bytes(first.begin(), first.end() - 2), true), first);
    const auto firstTexts = statusTexts(first, 18);
    ASSERT_EQ(firstTexts.size(), 7u);
    EXPECT_EQ(firstTexts[1], "TCP");
    EXPECT_EQ(firstTexts[2], "4001");
    EXPECT_EQ(firstTexts[3], "9600");
    EXPECT_EQ(firstTexts[0], "Listening");
    EXPECT_EQ(firstTexts[4], "0");
    EXPECT_EQ(firstTexts[5], "0");
    EXPECT_EQ(firstTexts[6], "0");

    const Bytes lab = exchange("127.0.3.1", kPortStatusLabA);
    ASSERT_GT(lab.size(), 19u);
    EXPECT_EQ(lab[12], static_cast<uint8_t>(lab.size() - 18));  // low byte first
    EXPECT_EQ(lab[14], 0x88);
    EXPECT_EQ(lab[15], 0x13);
    EXPECT_EQ(withSum(Bytes(lab.begin(), lab.end() - 2), false), lab);
    expectCleanRun();
}

TEST_F(DevsimManagement, EachFaultShowsInTheAnswers)
{
    const Bytes normal = exchange("127.0.3.1", kGetAllLe);
    ASSERT_EQ(normal.size(), 377u);

    // Silent: the probe is answered, management requests are not.
    ASSERT_TRUE(m_console.send("127.0.3.10", kGetAllLe));
    EXPECT_TRUE(m_console.collect(400ms).empty());
    ASSERT_TRUE(m_console.send("127.0.3.10", kProbe));
    EXPECT_EQ(m_console.collect(300ms).size(), 1u);

    // Delayed: the answer comes, but late.
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_console.send("127.0.3.11", kGetAllLe));
    EXPECT_FALSE(m_console.receive(300ms));
    const auto late = m_console.receive(2000ms);
    ASSERT_TRUE(late);
    EXPECT_GE(std::chrono::steady_clock::now() - sent, 550ms);
    EXPECT_EQ(late->from, "127.0.3.11");

    // Wrong checksum: one above the sum.
    const Bytes sloppy = exchange("127.0.3.12", kGetAllLe);
    ASSERT_EQ(sloppy.size(), 377u);
    Bytes sum = withSum(Bytes(sloppy.begin(), sloppy.end() - 2), false);
    const unsigned expected = (sum[375] | sum[376] << 8) + 1u;
    EXPECT_EQ(sloppy[375], static_cast<uint8_t>(expected));
    EXPECT_EQ(sloppy[376], static_cast<uint8_t>(expected >> 8));

    // Refusing all credentials, even none.
    EXPECT_EQ(exchange("127.0.3.13", kGetAllLe),
              withSum(answerHead({{0xDA, 0x00, 0x00}}, {0x05, 0x00}, {0x34, 0x12}, 0xC0), false));

    // Truncated to 12 bytes.
    const Bytes cut = exchange("127.0.3.14", kGetAllLe);
    EXPECT_EQ(cut, Bytes(normal.begin(), normal.begin() + 12));

    // An unknown parameter id (250.250.250, one value byte) in front of the records.
    const Bytes odd = exchange("127.0.3.15", kGetAllLe);
    ASSERT_EQ(odd.size(), 377u + 7u);
    EXPECT_EQ(Bytes(odd.begin() + 6, odd.begin() + 18),
              Bytes({0x78, 0x01, 0x34, 0x12, 0xA2, 0x03, 0xFA, 0xFA, 0xFA, 0x01, 0x00, 0x00}));
    EXPECT_EQ(withSum(Bytes(odd.begin(), odd.end() - 2), false), odd);
    expectCleanRun();
}

TEST_F(DevsimManagement, RequestsTheDeviceCannotAnswerFailTheRun)
{
    struct Case {
        const char* to;
        Bytes datagram;
        const char* reason;
    };
    const Case cases[] = {
        // Get of 9.1.1, which QX100 does not have.
        {"127.0.3.1",
         {0x03, 0xA8, 0x16, 0xDA, 0x00, 0x00, 0x0B, 0x00, 0x34, 0x12, 0xA0, 0x03, 0x09, 0x01, 0x01, 0x00, 0x00, 0x9A,
          0x02, 0x00},
         "get of the unknown parameter 9.1.1"},
        // Port status of port 2 of a one-port device.
        {"127.0.3.1",
         {0x03, 0xA8, 0x16, 0xDD, 0x00, 0x90, 0xE8, 0x00, 0x03, 0x01, 0x00, 0x00, 0x07, 0x00, 0x88, 0x13, 0xD6, 0x02,
          0x00, 0x94, 0x04, 0x00},
         "port status of port 2 of 1"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m_console.send(c.to, c.datagram));
        m_console.collect(200ms);
    }
    EXPECT_EQ(m_devsim.stop(), 3);
    for (const Case& c : cases)
        EXPECT_NE(m_devsim.errorOutput().find(c.reason), std::string::npos) << c.reason << "\n" << m_devsim.errorOutput();
}

}  // namespace
}  // namespace quenda
