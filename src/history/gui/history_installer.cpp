#include "history/gui/history_installer.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include "app/gui/shell.h"
#include "common/working_directory.h"
#include "history/gui/history_pane.h"
#include "history/history_problem.h"
#include "history/history_recorder.h"
#include "history/history_table_model.h"
#include "inventory/device_table.h"
#include "ui/gui/pane_title_bar.h"

namespace quenda {
namespace {

// The window's View menu, when it has one.
QMenu* viewMenu(QMainWindow& window)
{
    for (QAction* action : window.menuBar()->actions())
        if (action->menu() && action->text() == "&View")
            return action->menu();
    return nullptr;
}

}  // namespace

QDockWidget* installHistory(Shell& shell, DeviceTable& devices, const WorkingDirectory& directory)
{
    auto* window = qobject_cast<QMainWindow*>(shell.window());
    if (!window)
        return nullptr;
    auto* dock = new QDockWidget("History", window);
    dock->setObjectName("HistoryDock");
    auto* model = new HistoryTableModel(QString::fromStdString(directory.path()), dock);
    auto* pane = new HistoryPane(*model, dock);
    dock->setWidget(pane);
    // The caption strip of the window's other panes.
    dock->setTitleBarWidget(new PaneTitleBar(dock));
    window->addDockWidget(Qt::BottomDockWidgetArea, dock);
    // Shown on demand: the window opens with the panes it always had.
    dock->hide();
    if (QMenu* menu = viewMenu(*window)) {
        QAction* toggle = dock->toggleViewAction();
        toggle->setText("&History");
        toggle->setStatusTip("Show or hide the history of the selected device");
        menu->addAction(toggle);
    }

    const auto followSelection = [model, dock, &devices] {
        if (!dock->isVisible())
            return;
        const DeviceRow* device = devices.selectedDevice();
        model->setDevice(device ? historyMac(device->field(ColMac)) : std::string());
    };
    QObject::connect(&devices, &DeviceTable::selectedRowChanged, dock, followSelection);
    // Another device's row changing (a status, a location report) leaves this history as it is.
    QObject::connect(&devices, &QAbstractItemModel::dataChanged, dock,
                     [followSelection, &devices](const QModelIndex& from, const QModelIndex& to) {
                         const int selected = devices.selectedRow();
                         if (selected >= from.row() && selected <= to.row())
                             followSelection();
                     });
    QObject::connect(&devices, &QAbstractItemModel::rowsRemoved, dock, followSelection);
    QObject::connect(dock, &QDockWidget::visibilityChanged, dock, followSelection);

    // The console carries on without a history that cannot be written; the operator is told
    // once, in the status bar and in the pane.
    HistoryProblem& problem = HistoryProblem::instance();
    const auto tell = [window, pane](const QString& text) {
        pane->showProblem(text);
        window->statusBar()->showMessage("The device history cannot be written; View > History says why.");
    };
    QObject::connect(&problem, &HistoryProblem::reported, pane, tell);
    if (!problem.text().isEmpty())
        tell(problem.text());
    return dock;
}

}  // namespace quenda
