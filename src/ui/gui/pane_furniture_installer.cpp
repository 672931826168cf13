#include "ui/gui/pane_furniture_installer.h"

#include <QDockWidget>
#include <QMenu>

#include <algorithm>
#include <vector>

#include "app/gui/main_window.h"
#include "ui/gui/pane_sizer.h"
#include "ui/gui/pane_title_bar.h"
#include "app/window_state_store.h"

namespace quenda {

namespace {

constexpr auto kBarStateProfile = "ZERIdez2.BarState";

// The number of each pane's section in the profile.
constexpr struct {
    Pane pane;
    int barId;
} kBars[] = {{Pane::DeviceList, 1}, {Pane::Trap, 2}, {Pane::Memo, 3}, {Pane::LocatingServer, 4}};

// A pane whose content asks for more than the usual width (the device list, whose address
// columns grow with the font) opens that wide when docked at a side.
BarSizes widenedToFit(BarSizes sizes, const QDockWidget& dock)
{
    if (const QWidget* content = dock.widget())
        sizes.vertical.cx = std::max(sizes.vertical.cx, content->sizeHint().width());
    return sizes;
}

}  // namespace

void installPaneFurniture(MainWindow& frame)
{
    const WindowStateStore store;
    std::vector<PaneSizer*> sizers;
    for (const auto& bar : kBars) {
        QDockWidget* dock = frame.dock(bar.pane);
        dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                          QDockWidget::DockWidgetFloatable);
        dock->setTitleBarWidget(new PaneTitleBar(dock));
        const BarSizes sizes =
            applyStoredBarSizes(widenedToFit(BarSizes{}, *dock), store.readBarSizes(kBarStateProfile, bar.barId));
        sizers.push_back(new PaneSizer(frame, *dock, sizes));
    }
    // Panes docked in one column share its width (in one row, its height): the pane highest
    // in the list sets it, so it is sized last.
    for (auto sizer = sizers.rbegin(); sizer != sizers.rend(); ++sizer)
        (*sizer)->applyCurrentState();
}

QMenu* createViewCommandsMenu(MainWindow& frame)
{
    auto* menu = new QMenu(&frame);
    for (CommandId id : {CommandId::ViewToolbar, CommandId::ViewStatusBar, CommandId::ViewDeviceList,
                         CommandId::ViewTrapReceiver, CommandId::ViewMemo, CommandId::ViewLocatingServer})
        menu->addAction(frame.action(id));
    return menu;
}

}  // namespace quenda
