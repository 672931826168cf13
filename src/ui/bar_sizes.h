#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quenda {

// Width and height of a docking pane, in pixels.
struct BarSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const BarSize&) const = default;
};

// Which of a pane's sizes is in force: docked at the top or bottom, at the left or right, or
// floating.
enum class BarState { Horizontal, Vertical, Floating };

struct BarSizes {
    BarSize horizontal{350, 150};
    BarSize vertical{350, 150};
    BarSize floating{350, 150};
    bool operator==(const BarSizes&) const = default;

    BarSize& operator[](BarState state);
    const BarSize& operator[](BarState state) const;
};

BarSize barMinimumSize(BarState state);

// The profile section of a pane's saved sizes: "<profile>-SCBar-<bar id>".
std::string barSizeSection(std::string_view profile, int barId);

// The six keys of a section, in the order of StoredBarSizes.
inline constexpr std::array<const char*, 6> kBarSizeKeys{"sizeHorzCX", "sizeHorzCY", "sizeVertCX",
                                                         "sizeVertCY", "sizeFloatCX", "sizeFloatCY"};

// The values found under kBarSizeKeys; empty where a key is missing or not a number.
using StoredBarSizes = std::array<std::optional<int>, kBarSizeKeys.size()>;

// The current sizes with every stored value put in place, each raised to the minimum of its
// state.
BarSizes applyStoredBarSizes(const BarSizes& current, const StoredBarSizes& stored);

}  // namespace quenda
