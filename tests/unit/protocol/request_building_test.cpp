/*
 * Checks the request path from a DeviceRow to wire bytes. configurationHeaderFor or
 * monitorHeaderFor picks the message class, byte order and credentials. frameRequest then appends
 * a 16-bit length, the transaction id, the command byte, the caller's data and the checksum, and
 * sendPlanFor with datagramFor decides how the result is sent. Expected bytes are built with the
 * wire_bytes helpers, so each test spells out the layout field by field. The product id selects
 * the byte order and the protocol version selects the class and the send plan.
 */
#include <gtest/gtest.h>

#include "protocol/management_request.h"
#include "protocol/send_plan.h"
#include "protocol/transaction_id_generator.h"
#include "wire_bytes.h"

namespace quenda {
namespace {

using test::Bytes;
using test::concat;
using test::lengthPrefixed;
using test::u16Bytes;

const Bytes kRebootData{0x00, 0x00, 0x00};

// Only the product id, protocol, MAC and search type vary between the tests below.
DeviceRow deviceRow(std::string productId, std::string protocol, std::string mac = "00:11:22:aa:bb:cc",
                    std::string searchType = "probe")
{
    DeviceRow row;
    row.setField(ColName, "dev");
    row.setField(ColIp, "127.0.0.9");
    row.setField(ColMac, std::move(mac));
    row.setField(ColProductId, std::move(productId));
    row.setField(ColFirmware, "1.0");
    row.setField(ColProtocol, std::move(protocol));
    row.setField(ColSearchType, std::move(searchType));
    return row;
}

// If the row is refused, the EXPECT fails and a default header is returned, so the calling test
// still runs its own checks.
RequestHeader header(const DeviceRow& row, std::string user = {}, std::string password = {})
{
    CredentialSlot slot;
    slot.user = std::move(user);
    slot.password = std::move(password);
    const auto result = configurationHeaderFor(row, slot);
    EXPECT_TRUE(result.has_value());
    return result.value_or(RequestHeader{});
}

TEST(RequestBuilding, GetEverythingToClassDaDeviceWithEmptyCredentials)
{
    const auto request = frameRequest(header(deviceRow("07", "1")), 0x1234, CmdGet, kGetEverythingRecord);
    ASSERT_TRUE(request);
    // 03 A8 16 DA, two empty length bytes, L = 9 low byte first, transaction id, A0 and the
    // record for id "0"; the sum of those bytes is 0x028B, written low byte first.
    const Bytes expected{0x03, 0xA8, 0x16, 0xDA, 0x00, 0x00, 0x09, 0x00, 0x34, 0x12,
                         0xA0, 0x01, 0x00, 0x00, 0x00, 0x8B, 0x02};
    EXPECT_EQ(request->bytes, expected);
    // transactionId keeps the two id bytes in wire order, not as a number.
    EXPECT_EQ(request->transactionId, (std::array<uint8_t, 2>{0x34, 0x12}));

    // Protocol 1 sends one 0x00 after the message, to the device's own address.
    const SendPlan plan = sendPlanFor(deviceRow("07", "1"));
    Bytes onTheWire = expected;
    onTheWire.push_back(0x00);
    EXPECT_EQ(datagramFor(plan, request->bytes), onTheWire);
    EXPECT_FALSE(plan.broadcast);
    EXPECT_TRUE(plan.needsAddressCheck);
}

TEST(RequestBuilding, ProductId49IsLowByteFirstAnd50HighByteFirstInEveryField)
{
    struct Case {
        std::string productId;
        ByteOrder order;
    };
    for (const Case& c : {Case{"49", ByteOrder::Little}, Case{"50", ByteOrder::Big}}) {
        SCOPED_TRACE(c.productId);
        const Bytes records{0x03, 0x02, 0x01, 0x05, 0x00, 0x00};
        // Six record bytes give L = 5 + 6 = 11. Every 16-bit field (L, id and checksum) follows
        // the order the product id selects.
        const auto request = frameRequest(header(deviceRow(c.productId, "1"), "u", "p"), 0xA1B2, CmdGet, records);
        ASSERT_TRUE(request);
        const Bytes body = concat({{0x03, 0xA8, 0x16, 0xDA}, lengthPrefixed("u"), lengthPrefixed("p"),
                                   u16Bytes(11, c.order), u16Bytes(0xA1B2, c.order), {0xA0}, records});
        EXPECT_EQ(request->bytes, test::withChecksum(body, c.order));
        // Offsets 10 and 11 hold the id: 4 signature bytes, then 01 'u', then 01 'p', then the 2
        // length bytes.
        EXPECT_EQ(request->transactionId, (std::array<uint8_t, 2>{body[10], body[11]}));
    }
}

TEST(RequestBuilding, ClassDbCarriesMacAndVersionByteBeforeCredentials)
{
    // The mixed-case MAC text is parsed to bytes. Protocol 2 selects class DB, and product id 52
    // selects high-byte-first order.
    const DeviceRow row = deviceRow("52", "2", "00:11:22:AA:bb:cc");
    const auto request = frameRequest(header(row, "admin", "pw"), 300, CmdReboot, kRebootData);
    ASSERT_TRUE(request);
    // L is 0x0008 = 5 + 3 reboot data bytes, id 300 is 0x012C, and F0 is the reboot command byte.
    const Bytes body = concat({{0x03, 0xA8, 0x16, 0xDB, 0x00, 0x11, 0x22, 0xAA, 0xBB, 0xCC, 0x02},
                               lengthPrefixed("admin"), lengthPrefixed("pw"), {0x00, 0x08}, {0x01, 0x2C},
                               {0xF0, 0x00, 0x00, 0x00}});
    EXPECT_EQ(request->bytes, test::withChecksum(body, ByteOrder::Big));
    // The credential block starts at offset 11.
    EXPECT_EQ(request->bytes[11], 5);
}

TEST(RequestBuilding, ClassDdMonitorRequests)
{
    CredentialSlot slot;
    slot.user = "op";
    // A monitor header carries the MAC but no version byte, and an unset password goes out as an
    // empty length-prefixed field.
    const auto monitor = monitorHeaderFor(deviceRow("10", "1", "0a:0b:0c:0d:0e:0f"), slot);
    ASSERT_TRUE(monitor);
    const Bytes front = concat({{0x03, 0xA8, 0x16, 0xDD, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}, lengthPrefixed("op"),
                                lengthPrefixed("")});

    // L is 7 = 5 + 2 data bytes. The id 0x0203 goes out as 03 02 in product id 10's low-first
    // order, followed by command D4.
    const auto list = frameRequest(*monitor, 0x0203, CmdPortList, Bytes{0x00, 0x00});
    ASSERT_TRUE(list);
    EXPECT_EQ(list->bytes, test::withChecksum(concat({front, {0x07, 0x00, 0x03, 0x02, 0xD4, 0x00, 0x00}}),
                                              ByteOrder::Little));

    const auto status = frameRequest(*monitor, kPortStatusTransactionId, CmdPortStatus, Bytes{0x03, 0x00});
    ASSERT_TRUE(status);
    EXPECT_EQ(status->bytes, test::withChecksum(concat({front, {0x07, 0x00, 0x88, 0x13, 0xD6, 0x03, 0x00}}),
                                                ByteOrder::Little));
    // The fixed port-status id is written 88 13 low byte first, that is 0x1388.
    EXPECT_EQ(status->transactionId, (std::array<uint8_t, 2>{0x88, 0x13}));

    RequestHeader bigEndian = *monitor;
    // Changing only the header's order flips the id bytes, so once a header is built its order
    // field alone decides the layout.
    bigEndian.order = ByteOrder::Big;
    EXPECT_EQ(frameRequest(bigEndian, kPortStatusTransactionId, CmdPortStatus, Bytes{0x01, 0x00})->transactionId, (std::array<uint8_t, 2>{0x13, 0x88}));
}

TEST(RequestBuilding, FramesCommandDataGivenByTheCaller)
{
    // A set with no modified rows is only the header: its body length is 5.
    const auto empty = frameRequest(header(deviceRow("01", "1")), 10, CmdSet, Bytes{});
    ASSERT_TRUE(empty);
    // The size is 4 signature bytes, 2 empty credential length bytes, 5 bytes of length, id and
    // command, and 2 checksum bytes. Offset 6 is the low byte of L and offset 10 is the command.
    EXPECT_EQ(empty->bytes.size(), 4u + 2 + 5 + 2);
    EXPECT_EQ(empty->bytes[6], 5);
    EXPECT_EQ(empty->bytes[10], 0xB0);

    const Bytes data{0x02, 0x02, 0x01, 0x00, 0x00, 0x00, 0x02, 0xAB, 0xCD};
    // An unnamed command 0x77 is framed the same way, with its data copied unchanged from offset
    // 11.
    const auto framed = frameRequest(header(deviceRow("01", "1")), 10, 0x77, data);
    ASSERT_TRUE(framed);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), framed->bytes.begin() + 11));
}

TEST(RequestBuilding, RefusesWhatItsLengthFieldsCannotSay)
{
    const DeviceRow row = deviceRow("01", "1");
    // Each credential length is one byte, so 255 is the longest accepted. Data of 70000 bytes
    // exceeds the 16-bit length field.
    EXPECT_TRUE(frameRequest(header(row, std::string(255, 'u')), 10, CmdReboot, kRebootData));
    EXPECT_FALSE(frameRequest(header(row, std::string(256, 'u')), 10, CmdReboot, kRebootData));
    EXPECT_FALSE(frameRequest(header(row, "u", std::string(300, 'p')), 10, CmdReboot, kRebootData));
    const Bytes huge(70000, 0);
    EXPECT_FALSE(frameRequest(header(row), 10, CmdSet, huge));

    CredentialSlot slot;
    // The configuration header needs a parseable MAC only for protocol 2, which puts the MAC in
    // the message. A monitor header refuses an empty MAC even with protocol 1.
    EXPECT_FALSE(configurationHeaderFor(deviceRow("01", "2", "not a mac"), slot));
    EXPECT_TRUE(configurationHeaderFor(deviceRow("01", "1", "not a mac"), slot));
    EXPECT_FALSE(monitorHeaderFor(deviceRow("01", "1", ""), slot));
}

TEST(RequestBuilding, ClassFollowsProtocolVersion)
{
    CredentialSlot slot;
    EXPECT_EQ(configurationHeaderFor(deviceRow("01", "2"), slot)->messageClass, MessageClass::ByMac);
    EXPECT_EQ(configurationHeaderFor(deviceRow("01", "1"), slot)->messageClass, MessageClass::ByIp);
    // Only "2" selects ByMac; "3" and an empty protocol fall back to ByIp.
    EXPECT_EQ(configurationHeaderFor(deviceRow("01", "3"), slot)->messageClass, MessageClass::ByIp);
    EXPECT_EQ(configurationHeaderFor(deviceRow("01", ""), slot)->messageClass, MessageClass::ByIp);
}

TEST(SendPlan, ChosenByProtocolVersionAndSearchType)
{
    struct Case {
        int protocol;
        std::string_view searchType;
        SendPlan expected;
    };
    // In these cases, only protocol 2 with a "probe" search broadcasts. Protocol 2 does not pad,
    // while protocols 1 and 0 pad and need the address check whatever the search type.
    const Case cases[] = {
        {2, "probe", {.broadcast = true, .padByte = false, .needsAddressCheck = false}},
        {2, "Quick", {.broadcast = false, .padByte = false, .needsAddressCheck = false}},
        {1, "probe", {.broadcast = false, .padByte = true, .needsAddressCheck = true}},
        {1, "Quick", {.broadcast = false, .padByte = true, .needsAddressCheck = true}},
        {0, "probe", {.broadcast = false, .padByte = true, .needsAddressCheck = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.protocol) + " " + std::string(c.searchType));
        EXPECT_EQ(sendPlanFor(c.protocol, c.searchType), c.expected);
    }
    const Bytes message{1, 2, 3};
    // datagramFor appends the 0x00 pad only when padByte is set.
    EXPECT_EQ(datagramFor(sendPlanFor(2, "probe"), message), message);
    EXPECT_EQ(datagramFor(sendPlanFor(1, "probe"), message), (Bytes{1, 2, 3, 0}));
}

TEST(TransactionIds, DrawnModulo64000PlusTen)
{
    // The random value is taken modulo 64000 and offset by 10, so 63999 gives 64009 and 64000
    // wraps to 10.
    EXPECT_EQ(TransactionIdGenerator::fromRandom(0), 10);
    EXPECT_EQ(TransactionIdGenerator::fromRandom(63999), 64009);
    EXPECT_EQ(TransactionIdGenerator::fromRandom(64000), 10);
    // The same seed gives the same id sequence, which makes ids reproducible in tests.
    TransactionIdGenerator first(42);
    TransactionIdGenerator second(42);
    for (int i = 0; i < 100; ++i) {
        const uint16_t id = first.next();
        EXPECT_EQ(id, second.next());
        EXPECT_GE(id, 10);
        EXPECT_LE(id, 64009);
    }
}

}  // namespace
}  // namespace quenda
