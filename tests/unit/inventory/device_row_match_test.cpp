/*
 * Tests DeviceRowMatch, which takes text typed into a filter and tells whether a DeviceRow holds
 * it in any of the columns it is given. The cases show matching finds a substring anywhere in a
 * column, ignores letter case and blanks around the text, and never looks at columns outside the
 * list or outside the table.
 */
#include <gtest/gtest.h>

#include <array>

#include "inventory/device_row_match.h"

namespace quenda {
namespace {

DeviceRow rackRow()
{
    DeviceRow row;
    row.fields = {"Rack_East", "10.0.4.17", "00:90:e8:1a:2b:3c", "54", "2.10", "2", "4", "probe", "STATUS_GET_SUCCESS"};
    return row;
}

struct MatchCase {
    const char* typed;
    bool matches;
};

// Searched: name, IP, MAC and product id; firmware, search type and status are not.
TEST(DeviceRowMatch, FindsTheTextAnywhereInASearchedColumnInAnyLetterCase)
{
    // Only these four columns are passed, so "2.10", "probe" and "GET_SUCCESS" fail although the
    // row holds them, and "rack west" fails though "rack" alone matches.
    constexpr std::array<int, 4> kSearched{ColName, ColIp, ColMac, ColProductId};
    const MatchCase cases[] = {
        {"", true},              {"   ", true},         {"rack", true},          {"RACK_e", true},
        {"east", true},          {"10.0.4", true},      {".17", true},           {"4.17", true},
        {"1A:2B", true},         {"e8:1a", true},       {"54", true},            {"  rack  ", true},
        {"west", false},         {"10.0.5", false},     {"2.10", false},         {"probe", false},
        {"GET_SUCCESS", false},  {"rack west", false},  {"00:90:e8:1a:2b:3d", false},
    };
    const DeviceRow row = rackRow();
    for (const MatchCase& c : cases)
        EXPECT_EQ(DeviceRowMatch(c.typed).matches(row, kSearched), c.matches) << '"' << c.typed << '"';
}

TEST(DeviceRowMatch, ColumnsOutsideTheTableAreNeverSearched)
{
    // -1 and kDeviceShownColumnCount lie outside the table and are skipped without failing, while
    // ColStatus is still searched, so lowercase "status_get" matches and "rack" does not.
    const std::array<int, 3> columns{-1, kDeviceShownColumnCount, ColStatus};
    EXPECT_TRUE(DeviceRowMatch("status_get").matches(rackRow(), columns));
    EXPECT_FALSE(DeviceRowMatch("rack").matches(rackRow(), columns));
    // Empty text matches everything and any other text here does not.
    EXPECT_TRUE(DeviceRowMatch("").matchesEverything());
    EXPECT_FALSE(DeviceRowMatch("x").matchesEverything());
}

TEST(DeviceRowMatch, TheInterfaceIsSearchedLikeAField)
{
    DeviceRow row = rackRow();
    row.setInterfaceName("qsite2");
    // ColInterface selects the name set by setInterfaceName, which is matched in any letter case
    // like the other fields.
    const std::array<int, 1> interfaceOnly{ColInterface};
    EXPECT_TRUE(DeviceRowMatch("SITE2").matches(row, interfaceOnly));
    EXPECT_FALSE(DeviceRowMatch("rack").matches(row, interfaceOnly));
}

}  // namespace
}  // namespace quenda
