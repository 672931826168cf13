#pragma once

class QMenu;

namespace quenda {

class MainWindow;

// Gives the four docking panes their caption strips and their sizes: the stated defaults, or
// the values found in the settings under the profile "ZERIdez2.BarState".
void installPaneFurniture(MainWindow& frame);

// The popup of a right-click on a pane's caption, the toolbar or a separator between panes:
// the View commands themselves, so their enabling rules and check marks hold there too.
QMenu* createViewCommandsMenu(MainWindow& frame);

}  // namespace quenda
