// The device's reading of requests: a whole request in each class and byte order, and every
// malformed request with the reason the device logs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devsim/request_decoder.h"

namespace quenda::devsim {
namespace {

using Bytes = std::vector<uint8_t>;

// This MAC is written into every class 0xDB and 0xDD request, and the decoder must return it
// unchanged.
constexpr uint8_t kMac[6] = {0x00, 0x90, 0xE8, 0x00, 0x00, 0x07};

// The defaults give a class 0xDA request that is 24 bytes long when finished. The offsets used in
// the malformed cases below come from this layout.
struct RequestParts {
    uint8_t classByte = 0xDA;
    std::string user = "admin";
    std::string password = "pw";
    uint8_t command = 0xA0;
    Bytes data{0x01, 0x31, 0x00, 0x00};
    bool highByteFirst = false;
};

// highByteFirst picks the order of the two bytes, so one helper writes both the body length and
// the checksum in either byte order.
void put16(Bytes& out, unsigned value, bool highByteFirst)
{
    const auto high = static_cast<uint8_t>(value >> 8);
    const auto low = static_cast<uint8_t>(value & 0xFF);
    out.push_back(highByteFirst ? high : low);
    out.push_back(highByteFirst ? low : high);
}

// Everything up to the checksum, with the body length the parts give.
Bytes unsummed(const RequestParts& parts)
{
    // Three signature bytes come before the class byte. Class 0xDA carries no MAC, 0xDB adds a
    // version byte 0x02 after the MAC, and 0xDD has the MAC only.
    Bytes out{0x03, 0xA8, 0x16, parts.classByte};
    if (parts.classByte != 0xDA)
        out.insert(out.end(), std::begin(kMac), std::end(kMac));
    if (parts.classByte == 0xDB)
        out.push_back(0x02);
    for (const std::string* text : {&parts.user, &parts.password}) {
        out.push_back(static_cast<uint8_t>(text->size()));
        out.insert(out.end(), text->begin(), text->end());
    }
    // The body length counts its own two bytes, the two transaction id bytes and the command, plus
    // the data. The four default data bytes give 9.
    put16(out, 5 + static_cast<unsigned>(parts.data.size()), parts.highByteFirst);
    out.push_back(0x12);
    out.push_back(0x34);
    out.push_back(parts.command);
    out.insert(out.end(), parts.data.begin(), parts.data.end());
    return out;
}

Bytes withChecksum(Bytes bytes, bool highByteFirst)
{
    // The checksum is the plain byte sum of everything before it, truncated to 16 bits.
    unsigned sum = 0;
    for (uint8_t b : bytes)
        sum += b;
    put16(bytes, sum & 0xFFFF, highByteFirst);
    return bytes;
}

Bytes request(const RequestParts& parts = {})
{
    return withChecksum(unsummed(parts), parts.highByteFirst);
}

// resize only shortens here, so the helper makes truncated datagrams at exact offsets.
Bytes cut(Bytes bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

TEST(RequestDecoder, ReadsWholeRequestsOfEveryClassInBothByteOrders)
{
    for (uint8_t classByte : {uint8_t{0xDA}, uint8_t{0xDB}, uint8_t{0xDD}}) {
        for (bool highByteFirst : {false, true}) {
            RequestParts parts;
            parts.classByte = classByte;
            parts.highByteFirst = highByteFirst;
            Bytes bytes = request(parts);
            // A single 0x00 after the checksum is accepted as padding and reported as padded.
            bytes.push_back(0x00);
            const DecodeOutcome outcome = RequestDecoder(highByteFirst).decode(bytes);
            ASSERT_TRUE(outcome.request) << outcome.problem;
            const DecodedRequest& decoded = *outcome.request;
            EXPECT_EQ(decoded.kind, DecodedRequest::Kind::Management);
            EXPECT_EQ(decoded.classByte, classByte);
            EXPECT_EQ(decoded.user, "admin");
            EXPECT_EQ(decoded.password, "pw");
            EXPECT_EQ(decoded.bodyLength, 9);
            EXPECT_EQ(decoded.transactionId, (std::array<uint8_t, 2>{0x12, 0x34}));
            EXPECT_EQ(decoded.command, 0xA0);
            EXPECT_EQ(decoded.commandData, (Bytes{0x01, 0x31, 0x00, 0x00}));
            EXPECT_TRUE(decoded.padded);
            if (classByte != 0xDA) {
                EXPECT_EQ(decoded.mac, (std::array<uint8_t, 6>{0x00, 0x90, 0xE8, 0x00, 0x00, 0x07}));
            }
        }
    }
    // Exactly the signature followed by 0xDA, with nothing after it, decodes as a probe rather
    // than a management request.
    const DecodeOutcome probe = RequestDecoder(false).decode(Bytes{0x03, 0xA8, 0x16, 0xDA});
    ASSERT_TRUE(probe.request);
    EXPECT_EQ(probe.request->kind, DecodedRequest::Kind::Probe);

    RequestParts empty;
    empty.user.clear();
    empty.password.clear();
    empty.data.clear();
    // The empty names and data give body length 5, and with no trailing byte padded stays false.
    const DecodeOutcome bare = RequestDecoder(false).decode(request(empty));
    ASSERT_TRUE(bare.request) << bare.problem;
    EXPECT_FALSE(bare.request->padded);
    EXPECT_TRUE(bare.request->commandData.empty());
}

TEST(RequestDecoder, MalformedRequestsAreRefusedWithTheirReason)
{
    RequestParts byMac;
    byMac.classByte = 0xDB;
    RequestParts monitor;
    monitor.classByte = 0xDD;
    const Bytes whole = request();
    const Bytes headLength4 = [] {
        // The offset is 13 because the class byte, user name and password (4 + 6 + 3 bytes) come
        // before the body length.
        Bytes bytes = unsummed({});
        bytes[13] = 4;  // body length, low byte first
        return withChecksum(bytes, false);
    }();
    // The checksum of whole is 0x05B3, written low byte first.
    ASSERT_EQ(whole.size(), 24u);
    ASSERT_EQ((Bytes{whole[22], whole[23]}), (Bytes{0xB3, 0x05}));
    Bytes wrongSum = cut(whole, 22);
    // 0x05B2 is one less than the right sum 0x05B3, which gives the reported "checksum 1458,
    // expected 1459".
    wrongSum.insert(wrongSum.end(), {0xB2, 0x05});
    Bytes padded = whole;
    padded.push_back(0x07);
    Bytes twoMore = whole;
    twoMore.insert(twoMore.end(), {0x00, 0x00});
    Bytes noVersion = request(byMac);
    // Byte 10 is the version byte, right after the six MAC bytes at offsets 4 to 9.
    noVersion[10] = 0x01;

    struct Case {
        const char* what;
        Bytes bytes;
        std::string problem;
    };
    // Cuts in class 0xDA follow the layout: the user name is at 4 to 9, the password at 10 to 12,
    // the body length at 13 to 14, the transaction id at 15 to 16, the command at 17, the data at
    // 18 to 21 and the checksum at 22 to 23. A cut checksum gets the same body-length reason as
    // cut data.
    const std::vector<Case> cases{
        {"empty", {}, "only 0 bytes"},
        {"three bytes", {0x03, 0xA8, 0x16}, "only 3 bytes"},
        {"signature", {0x03, 0xA9, 0x16, 0xDA}, "wrong signature"},
        {"class", {0x03, 0xA8, 0x16, 0xDC}, "unknown class byte 220"},
        {"probe by MAC", {0x03, 0xA8, 0x16, 0xDB}, "a probe must use class 0xDA"},
        {"MAC cut", cut(request(byMac), 9), "ends inside the MAC address"},
        {"no version byte", cut(request(byMac), 10), "class 0xDB without the protocol version byte 0x02"},
        {"wrong version byte", noVersion, "class 0xDB without the protocol version byte 0x02"},
        {"monitor user cut", cut(request(monitor), 12), "ends inside the user name"},
        {"no user length", cut(request(monitor), 10), "ends inside the user name"},
        {"user cut", cut(whole, 7), "ends inside the user name"},
        {"no password length", cut(whole, 10), "ends inside the password"},
        {"password cut", cut(whole, 12), "ends inside the password"},
        {"no body", cut(whole, 13), "ends before the command code"},
        {"body head cut", cut(whole, 17), "ends before the command code"},
        {"short body length", headLength4, "body length 4 is below 5"},
        {"data cut", cut(whole, 20), "body length 9 runs past the datagram"},
        {"checksum cut", cut(whole, 23), "body length 9 runs past the datagram"},
        {"checksum", wrongSum, "checksum 1458, expected 1459"},
        {"pad not zero", padded, "1 unexpected bytes after the checksum"},
        {"two after", twoMore, "2 unexpected bytes after the checksum"},
    };
    // The problem text is compared exactly, since these are the reasons the device logs.
    for (const Case& c : cases) {
        const DecodeOutcome outcome = RequestDecoder(false).decode(c.bytes);
        EXPECT_FALSE(outcome.request) << c.what;
        EXPECT_EQ(outcome.problem, c.problem) << c.what;
    }
}

TEST(RequestDecoder, AddressedMacOnlyForClassesThatCarryOne)
{
    RequestParts byMac;
    byMac.classByte = 0xDB;
    // addressedMac works on raw bytes without decoding, so it gives the MAC of a 0xDB request
    // whose other parts were never checked.
    EXPECT_EQ(RequestDecoder::addressedMac(request(byMac)),
              (std::array<uint8_t, 6>{0x00, 0x90, 0xE8, 0x00, 0x00, 0x07}));
    EXPECT_EQ(RequestDecoder::addressedMac(cut(request(byMac), 9)), std::nullopt);
    EXPECT_EQ(RequestDecoder::addressedMac(request()), std::nullopt);
    EXPECT_EQ(RequestDecoder::addressedMac(Bytes{}), std::nullopt);
}

}  // namespace
}  // namespace quenda::devsim
