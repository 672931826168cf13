#pragma once

#include "common/lower_pane.h"

class QWidget;

namespace quenda {

// The four docking panes of the window.
enum class Pane { DeviceList, Trap, Memo, LocatingServer };

// Where subsystems put their panes: the docking panes and the views of the lower pane.
class PaneHost {
public:
    virtual ~PaneHost() = default;

    // The pane's content; the host takes it over and drops the one it replaces.
    virtual void setPaneWidget(Pane pane, QWidget* widget) = 0;
    virtual void setPaneShown(Pane pane, bool shown) = 0;
    // The view shown below the switcher strip when its button is pressed.
    virtual void setLowerView(LowerPane pane, QWidget* view) = 0;
    // Presses the view's button and shows it, as a click on the button does; the
    // configuration view is asked to refresh.
    virtual void showLowerView(LowerPane pane) = 0;
};

}  // namespace quenda
