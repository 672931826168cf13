#pragma once

#include <QObject>

#include "ui/bar_sizes.h"

class QDockWidget;
class QMainWindow;

namespace quenda {

// Keeps a docking pane's size for each way it can be placed: docked at the top or bottom, at
// the left or right, or floating. Moving the pane to another side or floating it puts that
// state's size in force, with that state's minimum size; resizing the pane changes the size
// of the state it is in.
class PaneSizer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PaneSizer)

public:
    // Follows moves and resizes from the first time the main window is shown, so that a
    // layout restored before then keeps its own sizes.
    PaneSizer(QMainWindow& frame, QDockWidget& dock, const BarSizes& sizes, bool keepsContentHeight = false);

    // Gives the pane the size and minimum of its present state.
    void applyCurrentState() { apply(currentState(), true); }

    const BarSizes& sizes() const { return m_sizes; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BarState currentState() const;
    void placementChanged();
    // opening: the window's first layout, where a pane that keeps its content's height gets it.
    void apply(BarState state, bool opening = false);

    QMainWindow& m_frame;
    QDockWidget& m_dock;
    BarSizes m_sizes;
    BarState m_state;
    Qt::DockWidgetArea m_area;
    bool m_following = false;
    bool m_sized = false;  // the pane has been shown since the window was
    bool m_keepsContentHeight = false;
};

}  // namespace quenda
