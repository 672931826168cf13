/*
 * Checks two pure layout helpers. applyStoredBarSizes merges optional stored widths and heights
 * into the current bar sizes under a lower bound. keepPopupOnScreen shifts a popup so it ends
 * inside a work area. barSizeSection builds a bar's settings section name from a profile and a bar
 * number.
 */
#include <gtest/gtest.h>

#include "ui/bar_sizes.h"
#include "ui/popup_placement.h"

using namespace quenda;

namespace {

TEST(BarSizesTest, StoredValuesReplaceCurrentOnesAndAreRaisedToTheMinimum)
{
    // Stored values fill the three sizes pair by pair, and a missing value keeps the current one.
    // Anything below the minimum, negatives included, is raised to it: 33 by 32 for the first two
    // sizes and 37 by 32 for the third.
    const BarSizes defaults;
    const struct {
        const char* name;
        StoredBarSizes stored;
        BarSizes expected;
    } cases[] = {
        {"nothing stored keeps the current sizes", {}, {{350, 150}, {350, 150}, {350, 150}}},
        {"every value stored",
         {400, 120, 280, 600, 500, 300},
         {{400, 120}, {280, 600}, {500, 300}}},
        {"only some keys present", {std::nullopt, 90, 220}, {{350, 90}, {220, 150}, {350, 150}}},
        {"below the minimum: docked 33 x 32, floating 37 x 32",
         {10, 31, 32, 0, 36, -5},
         {{33, 32}, {33, 32}, {37, 32}}},
        {"exactly the minimum stays", {33, 32, 33, 32, 37, 32}, {{33, 32}, {33, 32}, {37, 32}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(applyStoredBarSizes(defaults, c.stored), c.expected) << c.name;
}

TEST(BarSizesTest, SectionNameJoinsProfileAndBarId)
{
    EXPECT_EQ(barSizeSection("ZERIdez2.BarState", 3), "ZERIdez2.BarState-SCBar-3");
}

TEST(PopupPlacementTest, MovesLeftOrUpToEndAtTheWorkAreaEdgeButNotBeforeItsStart)
{
    // An overflowing popup moves back by the overflow: x 1200 plus width 150 ends at 1350, which
    // is 70 past 1280, so x becomes 1130. A popup larger than the area starts at the area's left
    // or top edge, even on screens with negative or offset origins.
    const ScreenArea primary{0, 0, 1280, 1000};
    const struct {
        const char* name;
        ScreenPoint wanted;
        int width, height;
        ScreenArea area;
        ScreenPoint expected;
    } cases[] = {
        {"fits as asked", {100, 200}, 150, 300, primary, {100, 200}},
        {"ends exactly at both edges", {1130, 700}, 150, 300, primary, {1130, 700}},
        {"past the right edge moves left", {1200, 100}, 150, 300, primary, {1130, 100}},
        {"past the bottom edge moves up", {100, 900}, 150, 300, primary, {100, 700}},
        {"past both edges", {1279, 999}, 150, 300, primary, {1130, 700}},
        {"wider than the area starts at 0", {500, 0}, 1500, 300, primary, {0, 0}},
        {"taller than the area starts at 0", {0, 400}, 150, 1200, primary, {0, 0}},
        {"work area below a top panel", {10, 990}, 100, 200, {0, 30, 1280, 970}, {10, 800}},
        {"screen left of the primary", {-100, 50}, 300, 100, {-1920, 0, 1920, 1080}, {-300, 50}},
        {"second screen to the right", {3800, 50}, 300, 100, {1920, 0, 1920, 1080}, {3540, 50}},
        {"wider than a second screen", {2000, 50}, 2500, 100, {1920, 0, 1920, 1080}, {1920, 50}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keepPopupOnScreen(c.wanted, c.width, c.height, c.area), c.expected) << c.name;
}

}  // namespace
