/*
 * Checks conversions of a six-byte MAC between bytes and text: lowercase colon text, uppercase for
 * credentials, dashes for file names, and parsing that accepts either case.
 */
#include <gtest/gtest.h>

#include "common/mac_text.h"

using namespace quenda;

TEST(MacText, FormsOfOneAddress)
{
    const MacBytes mac{0x00, 0x01, 0x02, 0x0a, 0xbb, 0xFC};
    EXPECT_EQ(macToText(mac), "00:01:02:0a:bb:fc");
    EXPECT_EQ(macForCredentials("00:01:02:0a:bb:fc"), "00:01:02:0A:BB:FC");
    EXPECT_EQ(macForFileName("00:01:02:0a:bb:fc"), "00-01-02-0a-bb-fc");
    EXPECT_EQ(macFromText("00:01:02:0A:bb:Fc"), mac);
}

TEST(MacText, OnlySixColonSeparatedHexBytesAreWellFormed)
{
    // Each of these is rejected: too few or too many fields, dashes, a non-hex digit, uneven field
    // widths, a leading blank, and path text.
    for (const char* bad : {"", "00:01:02:0a:0b", "00:01:02:0a:0b:0c:", "00-01-02-0a-0b-0c", "00:01:02:0a:0b:0g",
                            "0:01:02:0a:0b:0cc", " 00:01:02:0a:0b:0c", "../../etc/passwd"}) {
        EXPECT_FALSE(isWellFormedMac(bad)) << bad;
        EXPECT_EQ(macFromText(bad), std::nullopt) << bad;
    }
    EXPECT_TRUE(isWellFormedMac("FF:ff:00:9A:a9:10"));
}
