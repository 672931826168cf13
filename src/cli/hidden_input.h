#pragma once

#include <termios.h>

namespace quenda {

// While it lives, what is typed on the terminal at fd is not echoed (a password). Does nothing
// when fd is not a terminal. The terminal's settings come back when it goes away.
class HiddenInput final {
public:
    explicit HiddenInput(int fd);
    ~HiddenInput();
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;

    bool active() const { return m_active; }

private:
    int m_fd;
    bool m_active = false;
    termios m_saved {};
};

}  // namespace quenda
