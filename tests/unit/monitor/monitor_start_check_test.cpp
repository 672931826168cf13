// The checks before monitoring starts: model, firmware text and its parsing.
#include <gtest/gtest.h>

#include "monitor/monitor_start_check.h"

namespace quenda {
namespace {

// Builds a device row in which only the product id varies; the firmware text is passed to the
// check separately.
DeviceRow deviceWithProduct(const std::string& productId)
{
    return DeviceRow{{"bench", "127.0.0.9", "00:90:e8:00:00:01", productId, "1.3", "1", "4", "Quick",
                      "STATUS_GET_SUCCESS"}};
}

TEST(MonitorStartCheck, ModelAndFirmwareDecide)
{
    struct Case {
        const char* productId;
        const char* firmware;
        MonitorStartVerdict verdict;
    };
    // In these rows, product 52 needs more than V1.3.0 and 91 more than V1.1.1, while 80 and 93
    // pass at the versions shown. Products 01 and 51 are refused whatever the firmware, even an
    // empty one, so the model is judged before the firmware. An empty firmware on a capable model
    // gives FirmwareUnknown.
    const Case cases[] = {
        {"52", "V1.3.0", MonitorStartVerdict::FirmwareTooOld},
        {"52", "V1.3.1", MonitorStartVerdict::Allowed},
        {"52", "V2.0.0", MonitorStartVerdict::Allowed},
        {"52", "V1.4.0", MonitorStartVerdict::Allowed},
        {"52", "V1.2.9", MonitorStartVerdict::FirmwareTooOld},
        {"80", "V1.3.12", MonitorStartVerdict::Allowed},
        {"91", "V1.1.1", MonitorStartVerdict::FirmwareTooOld},
        {"91", "V1.1.2", MonitorStartVerdict::Allowed},
        {"93", "V1.2.0", MonitorStartVerdict::Allowed},
        {"90", "V1.0.9", MonitorStartVerdict::FirmwareTooOld},
        {"01", "V9.9.9", MonitorStartVerdict::NotCapable},
        {"01", "", MonitorStartVerdict::NotCapable},
        {"51", "V2.0.0", MonitorStartVerdict::NotCapable},
        {"52", "", MonitorStartVerdict::FirmwareUnknown},
        {"91", "", MonitorStartVerdict::FirmwareUnknown},
        // A major of 0 never passes; text that is not a version reads as 0.0.0.
        {"52", "V0.9.9", MonitorStartVerdict::FirmwareTooOld},
        {"52", "firmware", MonitorStartVerdict::FirmwareTooOld},
        {"52", "V", MonitorStartVerdict::FirmwareTooOld},
    };
    for (const Case& c : cases) {
        const DeviceRow device = deviceWithProduct(c.productId);
        EXPECT_EQ(checkMonitorStart(&device, c.firmware), c.verdict) << c.productId << " " << c.firmware;
    }
    // A null device is answered with NoDevice.
    EXPECT_EQ(checkMonitorStart(nullptr, "V2.0.0"), MonitorStartVerdict::NoDevice);
}

TEST(MonitorStartCheck, RefusalMessages)
{
    EXPECT_EQ(monitorStartMessage(MonitorStartVerdict::NoDevice), "No device is selected.");
    EXPECT_EQ(monitorStartMessage(MonitorStartVerdict::NotCapable),
              "The selected device does not support the monitor function.");
    EXPECT_EQ(monitorStartMessage(MonitorStartVerdict::FirmwareTooOld),
              "The selected device does not support the monitor function.\nPlease upgrade firmware to use this.");
    // Unknown firmware and an allowed start both give an empty text.
    EXPECT_EQ(monitorStartMessage(MonitorStartVerdict::FirmwareUnknown), "");
    EXPECT_EQ(monitorStartMessage(MonitorStartVerdict::Allowed), "");
}

TEST(FirmwareVersionText, ParsedByTheDottedRule)
{
    struct Case {
        const char* text;
        int major, minor, patch;
    };
    // The first character is skipped, then at most 9 characters are read as up to three
    // dot-separated numbers. A missing or empty field is 0, and anything after the digits is
    // dropped. Trace: "V1.3.123456" keeps "V1.3.1234", so the patch is 1234; "V99999999999999"
    // keeps "V99999999", a major of 99999999.
    const Case cases[] = {
        {"V1.3.1", 1, 3, 1},
        {"X12.10.7", 12, 10, 7},
        {"V1.3.1b", 1, 3, 1},
        {"V2", 2, 0, 0},
        {"V1.3", 1, 3, 0},
        {"V1..5", 1, 0, 5},
        {"", 0, 0, 0},
        {"V", 0, 0, 0},
        {"1.3.1", 0, 3, 1},  // the first character is skipped whatever it is
        // Only the first 9 characters are read: the patch "123456" is cut to "1234".
        {"V1.3.123456", 1, 3, 1234},
        // A long run of digits stays within the 9 characters and cannot overflow.
        {"V99999999999999", 99999999, 0, 0},
    };
    for (const Case& c : cases) {
        const FirmwareVersion version = parseFirmwareVersion(c.text);
        EXPECT_EQ(version.major, c.major) << c.text;
        EXPECT_EQ(version.minor, c.minor) << c.text;
        EXPECT_EQ(version.patch, c.patch) << c.text;
    }
}

}  // namespace
}  // namespace quenda
