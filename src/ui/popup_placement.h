#pragma once

namespace quenda {

struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// The area a popup may cover: the work area of the screen it opens on.
struct ScreenArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Where a popup of the given size opens when asked for at `wanted`: moved left or up so that
// it ends at the right or bottom edge of the area, but never past the area's left or top edge
// (0 on the primary screen), so a popup larger than the area shows its beginning.
ScreenPoint keepPopupOnScreen(ScreenPoint wanted, int width, int height, const ScreenArea& area);

}  // namespace quenda
