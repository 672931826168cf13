#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace quenda {

// A window's outer rectangle in screen pixels; right and bottom are exclusive.
struct WindowRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int64_t width() const { return int64_t{right} - left; }
    int64_t height() const { return int64_t{bottom} - top; }
    // Up to (2^32 - 1)^2 square pixels: the product needs all 64 bits, unsigned.
    uint64_t area() const
    {
        return width() > 0 && height() > 0 ? static_cast<uint64_t>(width()) * static_cast<uint64_t>(height()) : 0;
    }
    bool operator==(const WindowRect&) const = default;
};

using StateBytes = std::array<uint8_t, 16>;

// "LastWindowPos": left, top, right, bottom as signed 32-bit little-endian integers.
StateBytes encodeWindowRect(const WindowRect& rect);
std::optional<WindowRect> decodeWindowRect(std::span<const uint8_t> bytes);

// Which docking panes are shown.
struct PaneVisibility {
    bool deviceList = true;
    bool trap = false;
    bool memo = true;
    bool locatingServer = false;
    bool operator==(const PaneVisibility&) const = default;
};

// "LastViewStatus": four 32-bit little-endian flags (0 hidden, non-zero shown) in the order
// device list, trap, memo, locating server.
StateBytes encodePaneVisibility(const PaneVisibility& visibility);
// A missing value, one of the wrong size, or four zero flags give the default:
// device list and memo shown, trap and locating server hidden.
PaneVisibility decodePaneVisibility(std::optional<std::span<const uint8_t>> bytes);

struct ScreenGeometry {
    WindowRect workArea;        // the primary screen's work area (the maximized size)
    int32_t fullScreenHeight = 0;
};

// The stored rectangle when its area exceeds 9999 square pixels and more than a tenth of it
// lies on the primary screen's work area; otherwise the default placement for the screen.
WindowRect chooseWindowPlacement(const std::optional<WindowRect>& stored, const ScreenGeometry& screen);
WindowRect defaultWindowPlacement(const ScreenGeometry& screen);

}  // namespace quenda
