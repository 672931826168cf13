#include "ui/popup_placement.h"

#include <algorithm>

namespace quenda {

namespace {

// First moves the start back so that it ends at the area's end, then raises it to areaStart.
// Example: wanted 900, extent 200, area 0..1000 gives 800.
int fitAxis(int wanted, int extent, int areaStart, int areaExtent)
{
    const int end = areaStart + areaExtent;
    const int placed = wanted + extent > end ? end - extent : wanted;
    return std::max(placed, areaStart);
}

}  // namespace

ScreenPoint keepPopupOnScreen(ScreenPoint wanted, int width, int height, const ScreenArea& area)
{
    return {fitAxis(wanted.x, width, area.left, area.width), fitAxis(wanted.y, height, area.top, area.height)};
}

}  // namespace quenda
