#include "cli/hidden_input.h"

#include <unistd.h>

namespace quenda {

HiddenInput::HiddenInput(int fd) : m_fd(fd)
{
    if (fd < 0 || ::isatty(fd) == 0 || ::tcgetattr(fd, &m_saved) != 0)
        return;
    termios settings = m_saved;
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    settings.c_lflag |= ECHONL;  // the line feed that ends the password still shows
    m_active = ::tcsetattr(fd, TCSAFLUSH, &settings) == 0;
}

HiddenInput::~HiddenInput()
{
    if (!m_active)
        return;
    ::tcsetattr(m_fd, TCSAFLUSH, &m_saved);
}

}  // namespace quenda
