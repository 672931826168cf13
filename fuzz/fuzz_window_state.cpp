// The two 16-byte window state values come back from the settings store, where anything may
// have been written: every rectangle must lead to a placement without overflow (the stored
// one only when it is large enough and enough of it lies on the screen), and every flag value
// to a pane visibility.
#include <cstdint>
#include <span>

#include "app/window_state.h"
#include "fuzz_check.h"

using quenda::fuzz::check;

namespace {

const quenda::ScreenGeometry kScreens[] = {
    {{0, 0, 800, 570}, 600},
    {{0, 0, 1280, 994}, 1024},
    {{0, 0, 1920, 1160}, 1200},
    {{-1920, 0, 0, 1080}, 1080},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quenda;
    const std::span<const uint8_t> bytes(data, size);
    const std::optional<WindowRect> stored = decodeWindowRect(bytes);
    check(stored.has_value() == (size == 16));
    if (stored)
        check(decodeWindowRect(encodeWindowRect(*stored)) == stored);
    for (const ScreenGeometry& screen : kScreens) {
        const WindowRect chosen = chooseWindowPlacement(stored, screen);
        check(chosen == defaultWindowPlacement(screen) || (stored && chosen == *stored && stored->area() > 9999));
    }
    const PaneVisibility visibility = decodePaneVisibility(bytes);
    check(visibility.deviceList || visibility.trap || visibility.memo || visibility.locatingServer);
    return 0;
}
