/*
 * Covers how a stored window rectangle is kept or replaced by a default for the screen, how
 * rectangle area avoids overflow, and how rectangles and pane flags are packed into state bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "app/window_state.h"

using namespace quenda;

namespace {

const ScreenGeometry kLargeScreen{{0, 0, 1920, 1160}, 1200};

struct PlacementCase {
    const char* name;
    std::optional<WindowRect> stored;
    ScreenGeometry screen;
    WindowRect expected;
};

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, ChoosesStoredOrDefaultRectangle)
{
    const PlacementCase& c = GetParam();
    EXPECT_EQ(chooseWindowPlacement(c.stored, c.screen), c.expected) << c.name;
}

// A stored rectangle is kept when its area reaches 10000 and more than a tenth of it lies on
// screen. For example, 1000 x 1000 at x 1820 overlaps 100 x 1000 of a 1920-wide screen, exactly a
// tenth, and is replaced; at x 1819 it overlaps 101 columns and is kept. Without a stored
// rectangle, the small screen gets its own rectangle, the medium one an inset of 25, and the large
// one 1280 x 1024.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, PlacementTest,
    ::testing::Values(
        PlacementCase{"stored and on screen", WindowRect{100, 50, 900, 650}, kLargeScreen, {100, 50, 900, 650}},
        PlacementCase{"100 x 99 has area 9900", WindowRect{10, 10, 110, 109}, kLargeScreen, {0, 0, 1280, 1024}},
        PlacementCase{"100 x 100 has area 10000", WindowRect{10, 10, 110, 110}, kLargeScreen, {10, 10, 110, 110}},
        PlacementCase{"almost entirely off screen", WindowRect{1850, 1100, 2650, 1700}, kLargeScreen,
                      {0, 0, 1280, 1024}},
        PlacementCase{"exactly a tenth on screen is not enough", WindowRect{1820, 0, 2820, 1000}, kLargeScreen,
                      {0, 0, 1280, 1024}},
        PlacementCase{"just over a tenth on screen", WindowRect{1819, 0, 2819, 1000}, kLargeScreen,
                      {1819, 0, 2819, 1000}},
        PlacementCase{"inverted rectangle", WindowRect{900, 650, 100, 50}, kLargeScreen, {0, 0, 1280, 1024}},
        PlacementCase{"the whole 32-bit plane", WindowRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, kLargeScreen,
                      {0, 0, 1280, 1024}},
        PlacementCase{"wider than 31 bits, on screen", WindowRect{-2000000000, 0, 2000000000, 1000}, kLargeScreen,
                      {0, 0, 1280, 1024}},
        PlacementCase{"nothing stored, small screen", std::nullopt, {{0, 0, 800, 570}, 600}, {0, 0, 800, 570}},
        PlacementCase{"nothing stored, medium screen", std::nullopt, {{0, 0, 1280, 994}, 1024},
                      {25, 25, 1255, 969}},
        PlacementCase{"nothing stored, large screen", std::nullopt, kLargeScreen, {0, 0, 1280, 1024}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(WindowRectArea, NeedsAll64BitsWithoutOverflow)
{
    // Width and height are each 2^32 - 1, whose square 18446744065119617025 fits only in unsigned
    // 64 bits.
    EXPECT_EQ((WindowRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}.area()), 18446744065119617025ull);
    EXPECT_EQ((WindowRect{INT32_MIN, 0, INT32_MAX, 3}.area()), 12884901885ull);
    // Zero width and an inverted rectangle both give 0 rather than a negative area.
    EXPECT_EQ((WindowRect{5, 5, 5, 100}.area()), 0u);
    EXPECT_EQ((WindowRect{10, 10, 0, 0}.area()), 0u);
}

TEST(WindowStateBytes, RectangleIsFourLittleEndianSignedIntegers)
{
    // Each field takes four little-endian bytes in order: -8 gives F8 FF FF FF, and 258 gives 02
    // 01 00 00.
    const WindowRect rect{-8, 258, 0x01020304, -1};
    const StateBytes bytes = encodeWindowRect(rect);
    const StateBytes expected{0xF8, 0xFF, 0xFF, 0xFF, 0x02, 0x01, 0x00, 0x00,
                              0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(decodeWindowRect(bytes), rect);
    // Fifteen bytes, one short of the sixteen needed, decode to nullopt.
    EXPECT_EQ(decodeWindowRect(std::span<const uint8_t>(bytes.data(), 15)), std::nullopt);
}

TEST(WindowStateBytes, PaneVisibilityFlagsAndDefaults)
{
    const PaneVisibility defaults{true, false, true, false};
    const PaneVisibility onlyTrap{false, true, false, false};
    const StateBytes trapBytes = encodePaneVisibility(onlyTrap);
    // The second flag is read from byte 4 and the fourth from byte 12.
    EXPECT_EQ(trapBytes, (StateBytes{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(decodePaneVisibility(std::span<const uint8_t>(trapBytes)), onlyTrap);

    const StateBytes allZero{};
    // All-zero bytes, a missing value and a four-byte value all yield the defaults, not all panes
    // hidden.
    EXPECT_EQ(decodePaneVisibility(std::span<const uint8_t>(allZero)), defaults);
    EXPECT_EQ(decodePaneVisibility(std::nullopt), defaults);
    const uint8_t shortValue[4] = {1, 0, 0, 0};
    EXPECT_EQ(decodePaneVisibility(std::span<const uint8_t>(shortValue)), defaults);

    // Any non-zero value counts as shown.
    StateBytes odd{};
    odd[12] = 0x80;
    EXPECT_EQ(decodePaneVisibility(std::span<const uint8_t>(odd)), (PaneVisibility{false, false, false, true}));
}

}  // namespace
