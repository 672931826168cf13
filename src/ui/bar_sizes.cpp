/*
 * Maps a pane's placement state to its stored size, gives each state its minimum, names a pane's
 * profile section and merges stored values over the current sizes.
 */
#include "ui/bar_sizes.h"

#include <algorithm>

namespace quenda {

BarSize& BarSizes::operator[](BarState state)
{
    // Any state other than Horizontal or Vertical selects floating.
    return state == BarState::Horizontal ? horizontal : state == BarState::Vertical ? vertical : floating;
}

const BarSize& BarSizes::operator[](BarState state) const
{
    return state == BarState::Horizontal ? horizontal : state == BarState::Vertical ? vertical : floating;
}

BarSize barMinimumSize(BarState state)
{
    return state == BarState::Floating ? BarSize{37, 32} : BarSize{33, 32};
}

std::string barSizeSection(std::string_view profile, int barId)
{
    return std::string(profile) + "-SCBar-" + std::to_string(barId);
}

BarSizes applyStoredBarSizes(const BarSizes& current, const StoredBarSizes& stored)
{
    BarSizes sizes = current;
    constexpr BarState kStates[] = {BarState::Horizontal, BarState::Vertical, BarState::Floating};
    // stored holds pairs, width then height, in the order Horizontal, Vertical, Floating, as
    // kBarSizeKeys does; i = 1 reads entries 2 and 3.
    for (size_t i = 0; i < std::size(kStates); ++i) {
        const BarState state = kStates[i];
        const BarSize minimum = barMinimumSize(state);
        BarSize& size = sizes[state];
        // A missing value keeps the current size, and the minimum wins over either: a stored
        // floating width of 20 becomes 37.
        size.cx = std::max(stored[2 * i].value_or(size.cx), minimum.cx);
        size.cy = std::max(stored[2 * i + 1].value_or(size.cy), minimum.cy);
    }
    return sizes;
}

}  // namespace quenda
