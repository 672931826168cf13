/*
 * Tests locatingSettings, which takes the locating switch and port from the settings lines,
 * "Enable" turning it on and "Disable" off, and locatingPort, which trims blanks and gives a port
 * only for a whole number from 1 to 65535, otherwise std::nullopt.
 */
#include <gtest/gtest.h>

#include "locator/locating_settings.h"

namespace quenda {
namespace {

TEST(LocatingSettings, ReadsTheSwitchAndThePort)
{
    SettingsLines settings;
    settings[SettingLocatingServer] = "Enable";
    settings[SettingLocatingPort] = "4000";
    EXPECT_TRUE(locatingSettings(settings).enabled);
    EXPECT_EQ(locatingSettings(settings).port, 4000);
    settings[SettingLocatingServer] = "Disable";
    EXPECT_FALSE(locatingSettings(settings).enabled);
}

TEST(LocatingSettings, APortIsANumberFromOneTo65535)
{
    EXPECT_EQ(locatingPort(" 7001 "), 7001);
    EXPECT_EQ(locatingPort("65535"), 65535);
    EXPECT_EQ(locatingPort("1"), 1);
    for (const char* bad : {"", "0", "65536", "70000", "-5", "40x", "port"})
        EXPECT_EQ(locatingPort(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace quenda
