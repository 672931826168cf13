/*
 * Converts a window rectangle and pane flags to and from 16-byte settings values, and picks where
 * the main window opens. Each value is four signed 32-bit little-endian fields at offsets 0, 4, 8
 * and 12, and decoding rejects any other length. Placement keeps a stored rectangle only when it
 * is large enough and partly on the work area; otherwise it falls back to a default chosen by
 * screen height.
 */
#include "app/window_state.h"

#include <algorithm>

namespace quenda {

namespace {

// The bytes are written low byte first whatever the host's byte order; a negative value goes
// through the unsigned cast, so -1 becomes FF FF FF FF.
void putInt32(StateBytes& bytes, size_t offset, int32_t value)
{
    const auto raw = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>((raw >> (8 * i)) & 0xFF);
}

// The caller must ensure offset + 4 does not exceed the span's size. The four bytes at offsets 0,
// 4, 8 and 12 of a 16-byte span qualify.
int32_t getInt32(std::span<const uint8_t> bytes, size_t offset)
{
    uint32_t raw = 0;
    for (size_t i = 0; i < 4; ++i)
        raw |= uint32_t{bytes[offset + i]} << (8 * i);
    return static_cast<int32_t>(raw);
}

// The intersection rectangle: when the two do not overlap, its right or bottom falls at or before
// its left or top, and area() gives 0.
uint64_t overlapArea(const WindowRect& a, const WindowRect& b)
{
    return WindowRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom)}.area();
}

}  // namespace

StateBytes encodeWindowRect(const WindowRect& rect)
{
    StateBytes bytes{};
    putInt32(bytes, 0, rect.left);
    putInt32(bytes, 4, rect.top);
    putInt32(bytes, 8, rect.right);
    putInt32(bytes, 12, rect.bottom);
    return bytes;
}

std::optional<WindowRect> decodeWindowRect(std::span<const uint8_t> bytes)
{
    if (bytes.size() != 16)
        return std::nullopt;
    return WindowRect{getInt32(bytes, 0), getInt32(bytes, 4), getInt32(bytes, 8), getInt32(bytes, 12)};
}

StateBytes encodePaneVisibility(const PaneVisibility& visibility)
{
    StateBytes bytes{};
    putInt32(bytes, 0, visibility.deviceList ? 1 : 0);
    putInt32(bytes, 4, visibility.trap ? 1 : 0);
    putInt32(bytes, 8, visibility.memo ? 1 : 0);
    putInt32(bytes, 12, visibility.locatingServer ? 1 : 0);
    return bytes;
}

PaneVisibility decodePaneVisibility(std::optional<std::span<const uint8_t>> bytes)
{
    if (!bytes || bytes->size() != 16)
        return PaneVisibility{};
    const PaneVisibility stored{getInt32(*bytes, 0) != 0, getInt32(*bytes, 4) != 0,
                                getInt32(*bytes, 8) != 0, getInt32(*bytes, 12) != 0};
    // A stored value with every pane hidden falls back to the default, so a decoded window always
    // shows at least one pane.
    const bool allHidden = !stored.deviceList && !stored.trap && !stored.memo && !stored.locatingServer;
    return allHidden ? PaneVisibility{} : stored;
}

WindowRect defaultWindowPlacement(const ScreenGeometry& screen)
{
    const auto maxWidth = static_cast<int32_t>(screen.workArea.width());
    const auto maxHeight = static_cast<int32_t>(screen.workArea.height());
    // Example: a work area of 1280x984 with a full height of 1024 gives {25, 25, 1255, 959}. Above
    // 1024 the result is a fixed 1280x1024 at the origin.
    if (screen.fullScreenHeight <= 600)
        return {0, 0, maxWidth, maxHeight};
    if (screen.fullScreenHeight <= 1024)
        return {25, 25, 25 + maxWidth - 50, 25 + maxHeight - 50};
    return {0, 0, 1280, 1024};
}

WindowRect chooseWindowPlacement(const std::optional<WindowRect>& stored, const ScreenGeometry& screen)
{
    // Example: a stored 100x100 rectangle has area 10000, which passes the 9999 limit, and it is
    // kept only if more than 1000 of those pixels overlap the work area.
    if (stored) {
        const uint64_t area = stored->area();
        // overlap * 10 > area, without the product that could overflow
        if (area > 9999 && overlapArea(*stored, screen.workArea) > area / 10)
            return *stored;
    }
    return defaultWindowPlacement(screen);
}

}  // namespace quenda
