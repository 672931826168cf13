/*
 * Reads the Caps, Num and Scroll lock indicators from the X server through Xkb. It falls back to
 * all-off when X11 support is not compiled in, the platform is not xcb, no display is available,
 * or the Xkb query fails.
 */
#include "app/gui/lock_state.h"

#include <QGuiApplication>

#ifdef QUENDA_HAVE_X11
#include <X11/XKBlib.h>
#endif

namespace quenda {

LockState readLockState()
{
    LockState state;
#ifdef QUENDA_HAVE_X11
    // Under Wayland or any other platform plugin there is no X display to ask, so the default
    // all-off state is returned.
    if (QGuiApplication::platformName() != "xcb")
        return state;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (display) {
        unsigned int indicators = 0;
        if (XkbGetIndicatorState(display, XkbUseCoreKbd, &indicators) == Success) {
            // Bits 0, 1 and 2 of the indicator mask are taken as Caps, Num and Scroll lock in that
            // order.
            state.caps = (indicators & 0x1) != 0;
            state.num = (indicators & 0x2) != 0;
            state.scroll = (indicators & 0x4) != 0;
        }
    }
#endif
    return state;
}

}  // namespace quenda
