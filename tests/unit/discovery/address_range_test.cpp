/*
 * Checks parseAddressRange, which turns a dotted range a-b or a prefix block a/n into an inclusive
 * first/last pair of 32-bit addresses, or into an error message that quotes the faulty part.
 * Ranges above 4096 addresses are refused. It also checks the AddressRange accessors count and
 * addressText, csvField quoting and the column layout devicesCsv gives to DeviceRow tables.
 */
#include <gtest/gtest.h>

#include "discovery/address_range.h"
#include "inventory/device_export.h"

namespace quenda {
namespace {

// Packs the four octets most significant first, the form in which parsed bounds are compared.
constexpr uint32_t address(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    return (a << 24) | (b << 16) | (c << 8) | d;
}

TEST(AddressRange, ReadsRangesBlocksAndSingleAddresses)
{
    struct Case {
        const char* text;
        uint32_t first, last;
    };
    // Blanks around the dash and around the whole text are trimmed. A prefix block keeps only its
    // network bits, so /22 spans 4 × 256 = 1024 addresses. Octets may carry leading zeros as long
    // as they stay within three characters. The 4096 limit is inclusive.
    const Case cases[] = {
        {"127.0.1.1-127.0.1.254", address(127, 0, 1, 1), address(127, 0, 1, 254)},
        {"  10.0.0.9 - 10.0.1.8 ", address(10, 0, 0, 9), address(10, 0, 1, 8)},
        {"127.1.0.0/22", address(127, 1, 0, 0), address(127, 1, 3, 255)},
        {"127.1.2.77/22", address(127, 1, 0, 0), address(127, 1, 3, 255)},  // host bits ignored
        {"192.168.7.0/20", address(192, 168, 0, 0), address(192, 168, 15, 255)},
        {"127.0.0.5/32", address(127, 0, 0, 5), address(127, 0, 0, 5)},
        {"127.000.004.004", address(127, 0, 4, 4), address(127, 0, 4, 4)},
        {"255.255.255.255-255.255.255.255", 0xFFFFFFFF, 0xFFFFFFFF},
        {"127.0.15.1-127.0.31.0", address(127, 0, 15, 1), address(127, 0, 31, 0)},  // exactly 4096
    };
    for (const Case& c : cases) {
        const AddressRangeParse parsed = parseAddressRange(c.text);
        ASSERT_TRUE(parsed.range) << c.text << ": " << parsed.error;
        EXPECT_EQ(parsed.range->first, c.first) << c.text;
        EXPECT_EQ(parsed.range->last, c.last) << c.text;
    }
    // addressText(i) gives first + i: 257 = 1·256 + 1 yields 127.1.1.1.
    const AddressRange block = *parseAddressRange("127.1.0.0/22").range;
    EXPECT_EQ(block.count(), 1024u);
    EXPECT_EQ(block.addressText(0), "127.1.0.0");
    EXPECT_EQ(block.addressText(257), "127.1.1.1");
    EXPECT_EQ(block.addressText(1023), "127.1.3.255");
}

TEST(AddressRange, RefusesWithAMessageThatNamesTheFault)
{
    // The length check comes before the octet check: the 17-character address is refused as too
    // long, not for its 1271 octet. The split at the dash comes first, so in 127.0.0.-1 the left
    // side 127.0.0. has an empty octet. An address splits into at most four parts, which leaves
    // 4.5 as one octet. The /0 count 4294967296 does not fit in 32 bits. An overlong range is
    // quoted by its first 24 characters plus an ellipsis.
    const std::pair<const char*, const char*> cases[] = {
        {"", "no address range given (a.b.c.d-e.f.g.h or a.b.c.d/n)"},
        {"127.0.1.9-127.0.1.1", "reversed range \"127.0.1.9-127.0.1.1\": 127.0.1.9 comes after 127.0.1.1"},
        {"127.0.0.0/16", "too many addresses: \"127.0.0.0/16\" holds 65536, at most 4096 are swept at once"},
        {"127.0.0.0-127.0.16.0", "too many addresses: \"127.0.0.0-127.0.16.0\" holds 4097, at most 4096 are swept at once"},
        {"0.0.0.0/0", "too many addresses: \"0.0.0.0/0\" holds 4294967296, at most 4096 are swept at once"},
        {"127.0.1.300", "bad octet \"300\" in \"127.0.1.300\": each octet is a number from 0 to 255"},
        {"127.0.1.4-127.0.x.9", "bad octet \"x\" in \"127.0.x.9\": each octet is a number from 0 to 255"},
        {"127.0..4", "bad octet \"\" in \"127.0..4\": each octet is a number from 0 to 255"},
        {"127.0.0.-1", "bad octet \"\" in \"127.0.0.\": each octet is a number from 0 to 255"},
        {"127.0.1", "bad address \"127.0.1\": it needs four octets a.b.c.d"},
        {"127.0.1.4.5", "bad octet \"4.5\" in \"127.0.1.4.5\": each octet is a number from 0 to 255"},
        {"127.0.0.0/33", "bad prefix length \"33\" in \"127.0.0.0/33\": it is a number from 0 to 32"},
        {"127.0.0.0/", "bad prefix length \"\" in \"127.0.0.0/\": it is a number from 0 to 32"},
        {"0127.0.0.0001", "bad octet \"0127\" in \"0127.0.0.0001\": each octet is a number from 0 to 255"},
        {"1271.0.0.00000001", "address too long: \"1271.0.0.00000001\" (at most 15 characters, a.b.c.d)"},
        {"127.0.0.1-127.0.0.2-127.0.0.3-127.0.0.4",
         "address range too long: \"127.0.0.1-127.0.0.2-127....\" (a.b.c.d-e.f.g.h or a.b.c.d/n)"},
    };
    for (const auto& [text, message] : cases) {
        const AddressRangeParse parsed = parseAddressRange(text);
        EXPECT_FALSE(parsed.range) << text;
        EXPECT_EQ(parsed.error, message) << text;
    }
}

// A field holding a comma, quote, CR or LF is wrapped in quotes with inner quotes doubled; any
// other field passes unchanged.
TEST(DeviceCsv, QuotesFieldsThatHoldCommasQuotesOrLineBreaks)
{
    EXPECT_EQ(csvField("plain"), "plain");
    EXPECT_EQ(csvField(""), "");
    EXPECT_EQ(csvField("Rack 3, \"east\""), "\"Rack 3, \"\"east\"\"\"");
    EXPECT_EQ(csvField("two\nlines"), "\"two\nlines\"");
    EXPECT_EQ(csvField("cr\r"), "\"cr\r\"");

    DeviceRow row;
    row.fields = {"a,b", "10.0.0.9", "00:01:02:0a:0b:0c", "01", "1.2", "2", "", "probe", "STATUS_EMPTY_ID"};
    const DeviceRow rows[] = {row};
    // A ten-column header is written, and every line ends with CRLF; a row whose interface name is
    // unset gets an empty tenth field.
    EXPECT_EQ(devicesCsv(rows), "name,ip,mac,productId,firmware,protocolVersion,portCount,searchType,status,interface\r\n"
                                "\"a,b\",10.0.0.9,00:01:02:0a:0b:0c,01,1.2,2,,probe,STATUS_EMPTY_ID,\r\n");
    row.setInterfaceName("site,2");
    const DeviceRow withInterface[] = {row};
    // Only the data line is compared, taken after the header's CRLF; the interface name goes
    // through the same quoting.
    EXPECT_EQ(devicesCsv(withInterface).substr(devicesCsv(withInterface).find("\r\n") + 2),
              "\"a,b\",10.0.0.9,00:01:02:0a:0b:0c,01,1.2,2,,probe,STATUS_EMPTY_ID,\"site,2\"\r\n");
}

}  // namespace
}  // namespace quenda
