#pragma once

#include <QByteArray>

#include <optional>

#include "app/window_state.h"

namespace quenda {

// Window placement and pane visibility, kept in the user's settings under
// Morvant/RURodudoz as the 16-byte values "LastWindowPos" and "LastViewStatus".
class WindowStateStore final {
public:
    std::optional<WindowRect> readWindowRect() const;
    void writeWindowRect(const WindowRect& rect) const;
    PaneVisibility readPaneVisibility() const;
    void writePaneVisibility(const PaneVisibility& visibility) const;
    // Qt's own record of the panes' sizes, places and floating state ("DockLayout"); empty
    // when none was saved.
    QByteArray readDockLayout() const;
    void writeDockLayout(const QByteArray& layout) const;
};

}  // namespace quenda
