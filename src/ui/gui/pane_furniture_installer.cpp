#include "ui/gui/pane_furniture_installer.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>

#include <algorithm>

#include "app/window_state_store.h"
#include "ui/gui/pane_sizer.h"
#include "ui/gui/pane_title_bar.h"

namespace quenda {

namespace {

constexpr auto kBarStateProfile = "ZERIdez2.BarState";

// A pane whose content asks for more than the usual width (the device list, whose address
// columns grow with the font) opens that wide when docked at a side.
BarSizes widenedToFit(BarSizes sizes, const QDockWidget& dock)
{
    if (const QWidget* content = dock.widget())
        sizes.vertical.cx = std::max(sizes.vertical.cx, content->sizeHint().width());
    return sizes;
}

}  // namespace

void installPaneFurniture(QMainWindow& window, const std::vector<DockedPane>& panes)
{
    const WindowStateStore store;
    std::vector<PaneSizer*> sizers;
    for (const DockedPane& bar : panes) {
        QDockWidget* dock = bar.dock;
        dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                          QDockWidget::DockWidgetFloatable);
        dock->setTitleBarWidget(new PaneTitleBar(dock));
        const BarSizes sizes =
            applyStoredBarSizes(widenedToFit(BarSizes{}, *dock), store.readBarSizes(kBarStateProfile, bar.barId));
        sizers.push_back(new PaneSizer(window, *dock, sizes, bar.keepsContentHeight));
    }
    // Panes docked in one column share its width (in one row, its height): the pane highest
    // in the list sets it, so it is sized last.
    for (auto sizer = sizers.rbegin(); sizer != sizers.rend(); ++sizer)
        (*sizer)->applyCurrentState();
}

QMenu* createCommandsMenu(QWidget* parent, const std::vector<QAction*>& actions)
{
    auto* menu = new QMenu(parent);
    for (QAction* action : actions)
        menu->addAction(action);
    return menu;
}

}  // namespace quenda
