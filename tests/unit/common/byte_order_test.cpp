/*
 * Checks how a product id chooses a byte order, that the append and read helpers round-trip 16-
 * and 32-bit values in both orders, and which two-character product ids map to a port count.
 */
#include <gtest/gtest.h>

#include "common/byte_order.h"
#include "common/device_row.h"

using namespace quenda;

TEST(ByteOrder, ProductIdFortyNineIsLittleFiftyIsBig)
{
    // The number 49 and the text "03" give little-endian, 50 and "50" give big-endian, and an
    // empty product text falls back to little-endian.
    EXPECT_EQ(byteOrderForProductId(49), ByteOrder::Little);
    EXPECT_EQ(byteOrderForProductId(50), ByteOrder::Big);
    EXPECT_EQ(byteOrderForProductText("03"), ByteOrder::Little);
    EXPECT_EQ(byteOrderForProductText("50"), ByteOrder::Big);
    EXPECT_EQ(byteOrderForProductText(""), ByteOrder::Little);

    std::vector<uint8_t> out;
    appendU16(out, 0x1234, ByteOrder::Little);
    appendU16(out, 0x1234, ByteOrder::Big);
    appendU32(out, 0x0A0B0C0D, ByteOrder::Little);
    appendU32(out, 0x0A0B0C0D, ByteOrder::Big);
    // Each append adds to the end of the buffer, so the reads below reach the four values at
    // offsets 0, 2, 4 and 8.
    EXPECT_EQ(out, (std::vector<uint8_t>{0x34, 0x12, 0x12, 0x34, 0x0D, 0x0C, 0x0B, 0x0A, 0x0A, 0x0B, 0x0C, 0x0D}));
    EXPECT_EQ(readU16(out.data(), ByteOrder::Little), 0x1234);
    EXPECT_EQ(readU16(out.data() + 2, ByteOrder::Big), 0x1234);
    EXPECT_EQ(readU32(out.data() + 4, ByteOrder::Little), 0x0A0B0C0Du);
    EXPECT_EQ(readU32(out.data() + 8, ByteOrder::Big), 0x0A0B0C0Du);
}

TEST(DeviceRow, PortCountKnownForTheThreeSmallModelsOnly)
{
    EXPECT_EQ(portCountForProductId("01"), "4");
    EXPECT_EQ(portCountForProductId("02"), "2");
    EXPECT_EQ(portCountForProductId("03"), "1");
    // Only the ids "01" to "03" have a count; any other id, including the one-character "1", gives
    // an empty text.
    EXPECT_EQ(portCountForProductId("04"), "");
    EXPECT_EQ(portCountForProductId("1"), "");
}
