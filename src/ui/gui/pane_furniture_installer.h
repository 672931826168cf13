#pragma once

#include <vector>

class QAction;
class QDockWidget;
class QMainWindow;
class QMenu;
class QWidget;

namespace quenda {

// A docking pane and the number of its section in the bar-state profile.
struct DockedPane {
    QDockWidget* dock;
    int barId;
    // Opening docked at the left or right, the pane is not made lower than the height its content
    // names in its property "leastDockedHeight" (the device list's rows in sight); other panes
    // go down to the bar minimum.
    bool keepsContentHeight = false;
};

// Gives the docking panes their caption strips and their sizes: the stated defaults, or the
// values found in the settings under the profile "ZERIdez2.BarState". Panes later in the list
// give way to earlier ones that share their column or row.
void installPaneFurniture(QMainWindow& window, const std::vector<DockedPane>& panes);

// The popup of a right-click on a pane's caption, the toolbar or a separator between panes:
// the commands themselves, so their enabling rules and check marks hold there too.
QMenu* createCommandsMenu(QWidget* parent, const std::vector<QAction*>& actions);

}  // namespace quenda
