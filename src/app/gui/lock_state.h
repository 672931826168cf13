#pragma once

namespace quenda {

struct LockState {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// The keyboard's lock indicators; all off when they cannot be read (no X11 display).
LockState readLockState();

}  // namespace quenda
