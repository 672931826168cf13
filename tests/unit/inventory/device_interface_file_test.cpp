// "Registration.interfaces.txt": the interface each device was found through.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "inventory/device_interface_file.h"

namespace quenda {
namespace {

// Sets only the MAC and the interface name, the two values format reads from a row.
DeviceRow device(const std::string& mac, const std::string& interfaceName)
{
    DeviceRow row;
    row.setField(ColMac, mac);
    row.setInterfaceName(interfaceName);
    return row;
}

TEST(DeviceInterfaceFile, ReadsWellFormedLinesAndSkipsTheRest)
{
    struct Case {
        const char* text;
        std::map<std::string, std::string> interfaces;
    };
    // Each case maps file text to the map parse should give: MAC keys come out uppercase, blanks,
    // tabs and CRLF all separate, and a repeated MAC keeps the last line's interface. Lines with a
    // missing or extra field, a bad MAC, a slash or an interface over 15 characters are dropped,
    // and the lines after them are still read ("fifteen-chars-x" is exactly 15,
    // "averyverylongname" is 17).
    const Case cases[] = {
        {"", {}},
        {"00:90:e8:00:00:01 eth0\n", {{"00:90:E8:00:00:01", "eth0"}}},
        {"00:90:E8:00:00:01\teth0\r\n00:90:E8:00:00:02   wlp2s0", {{"00:90:E8:00:00:01", "eth0"},
                                                                    {"00:90:E8:00:00:02", "wlp2s0"}}},
        {"00:90:E8:00:00:01 eth0\n00:90:e8:00:00:01 eth1\n", {{"00:90:E8:00:00:01", "eth1"}}},
        {"00:90:E8:00:00:01\n", {}},
        {"not-a-mac eth0\n", {}},
        {"00:90:E8:00:00:01 eth0 extra\n", {}},
        {"00:90:E8:00:00:01 a/b\n", {}},
        {"00:90:E8:00:00:01 averyverylongname\n", {}},
        {"00:90:E8:00:00:01 fifteen-chars-x\n", {{"00:90:E8:00:00:01", "fifteen-chars-x"}}},
        {"\x01\xff garbage\n00:90:E8:00:00:03 eno1\n", {{"00:90:E8:00:00:03", "eno1"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceInterfaceFile::parse(c.text), c.interfaces) << c.text;
}

TEST(DeviceInterfaceFile, WritesTheRowsThatHaveAnInterfaceInMacOrder)
{
    const std::vector<DeviceRow> rows{device("00:90:e8:00:00:02", "qsite2"), device("00:90:E8:00:00:01", "eth0"),
                                      device("00:90:E8:00:00:03", ""), device("bad mac", "eth0"),
                                      device("00:90:E8:00:00:04", "has space")};
    // format drops rows with an empty interface, an invalid MAC or an interface holding a blank,
    // uppercases the MAC and sorts by it, so the ...02 row given first is written second; its
    // output parses back to the same map.
    const std::string text = DeviceInterfaceFile::format(rows);
    EXPECT_EQ(text, "00:90:E8:00:00:01 eth0\n00:90:E8:00:00:02 qsite2\n");
    EXPECT_EQ(DeviceInterfaceFile::parse(text),
              (std::map<std::string, std::string>{{"00:90:E8:00:00:01", "eth0"}, {"00:90:E8:00:00:02", "qsite2"}}));
}

}  // namespace
}  // namespace quenda
