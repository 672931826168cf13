#pragma once

#include <QByteArray>

#include <optional>

#include "ui/bar_sizes.h"
#include "app/window_state.h"

namespace quenda {

// Window placement and pane visibility, kept in the user's settings under
// Morvant/RURodudoz as the 16-byte values "LastWindowPos" and "LastViewStatus".
class WindowStateStore final {
public:
    std::optional<WindowRect> readWindowRect() const;
    void writeWindowRect(const WindowRect& rect) const;
    // The frame the window system had put around the window when its rectangle was written
    // (left, top, right and bottom widths), so the window can come back exactly as it was
    // before the window system tells the frame again ("LastWindowFrame").
    std::optional<WindowRect> readFrameWidths() const;
    void writeFrameWidths(const WindowRect& widths) const;
    PaneVisibility readPaneVisibility() const;
    void writePaneVisibility(const PaneVisibility& visibility) const;
    // Qt's own record of the panes' sizes, places and floating state ("DockLayout"); empty
    // when none was saved.
    QByteArray readDockLayout() const;
    void writeDockLayout(const QByteArray& layout) const;
    // A pane's sizes from the section "<profile>-SCBar-<bar id>" of the same settings; written
    // by hand or by an older installation, never by this program.
    StoredBarSizes readBarSizes(std::string_view profile, int barId) const;
};

}  // namespace quenda
