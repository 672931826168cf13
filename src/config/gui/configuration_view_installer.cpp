#include "config/gui/configuration_view_installer.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include "app/console.h"
#include "app/gui/main_window.h"
#include "config/configuration_file_operations.h"
#include "config/configuration_list_model.h"
#include "config/gui/configuration_file_commands.h"
#include "config/gui/configuration_file_dialog_chooser.h"
#include "config/gui/configuration_view.h"

namespace quenda {

namespace {

// The file operations and the commands over them, kept alive by the connection that runs them.
struct FileCommandSet {
    FileCommandSet(ConfigurationListModel& list, Console& console, std::shared_ptr<ConfigurationFileChooser> chooser)
        : chooser(std::move(chooser)), operations(list, console.prompter()),
          commands(operations, *this->chooser, console.devices(), console.prompter(), console.workingDirectory())
    {
    }

    std::shared_ptr<ConfigurationFileChooser> chooser;
    ConfigurationFileOperations operations;
    ConfigurationFileCommands commands;
};

QMenu* buildConfigureMenu(CMainFrame& frame, QWidget* parent)
{
    auto* menu = new QMenu("Configure", parent);
    for (CommandId id : {CommandId::ConfigureWeb, CommandId::ConfigureTelnet, CommandId::ConfigureSsh})
        menu->addAction(frame.action(id));
    QObject::connect(menu, &QMenu::aboutToShow, &frame, &CMainFrame::refreshCommandStates);
    return menu;
}

// "Compare with saved configuration...": in the menu of Save and Load, right after Save, and
// in the view's context menu with Load and Save. It is offered while a device's rows are shown.
void installCompareCommand(CMainFrame& frame, Console& console, ConfigurationListModel& list,
                               CFVConfiguration* view, std::shared_ptr<FileCommandSet> files)
{
    auto* compare = new QAction(kCompareCommand, view);
    compare->setStatusTip("Mark the rows whose value differs from a saved configuration");
    const auto refreshState = [compare, &console, &list] {
        compare->setEnabled(console.selectedDevice() && list.displayRowCount() > 0);
    };
    QObject::connect(compare, &QAction::triggered, view, [files] { files->commands.compare(); });
    QObject::connect(&list, &QAbstractItemModel::modelReset, compare, refreshState);
    QObject::connect(&list, &QAbstractItemModel::rowsInserted, compare, refreshState);

    QAction* save = frame.action(CommandId::Save);
    for (QObject* holder : save->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder)) {
            const QList<QAction*> actions = menu->actions();
            const qsizetype next = actions.indexOf(save) + 1;
            menu->insertAction(next < actions.size() ? actions[next] : nullptr, compare);
            QObject::connect(menu, &QMenu::aboutToShow, compare, refreshState);
        }

    auto* contextMenu = new QMenu(view);
    contextMenu->addAction(frame.action(CommandId::Load));
    contextMenu->addAction(save);
    contextMenu->addAction(compare);
    QObject::connect(contextMenu, &QMenu::aboutToShow, &frame, &CMainFrame::refreshCommandStates);
    QObject::connect(contextMenu, &QMenu::aboutToShow, compare, refreshState);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, contextMenu,
                     [view, contextMenu](const QPoint& position) {
                         contextMenu->popup(view->viewport()->mapToGlobal(position));
                     });
    refreshState();
}

void refillClassFilter(CMainFrame& frame, const QStringList& entries)
{
    QComboBox* classes = frame.classFilter();
    classes->clear();
    classes->addItems(entries);
    classes->setCurrentIndex(0);
    frame.portFilter()->setCurrentIndex(0);
    frame.portFilter()->setEnabled(false);
}

void clearValues(ConfigurationListModel& list)
{
    for (int row = 0; row < list.displayRowCount(); ++row)
        list.setValueByDisplayRow(row, QString());
}

// The engine's side may be left unconnected (a window without request engine): nothing is asked.
void requestGet(const ConfigurationRequests& requests, bool portMode, int argument)
{
    if (requests.setPortMode)
        requests.setPortMode(portMode);
    if (requests.requestGet)
        requests.requestGet(argument);
}

void connectFilters(CMainFrame& frame, ConfigurationListModel& list, const ConfigurationRequests& requests)
{
    QObject::connect(&frame, &CMainFrame::classChosen, &list, [&list, requests](int entry) {
        list.showClassEntry(entry);
        requestGet(requests, false, entry);
    });
    QObject::connect(&frame, &CMainFrame::portChosen, &list, [&frame, &list, requests](int port) {
        list.showPort(frame.classFilter()->currentIndex(), port);
        if (port <= 0)
            requestGet(requests, false, ConfigurationListModel::kPortClassEntry);
        else
            requestGet(requests, true, port);
    });
    QObject::connect(&list, &ConfigurationListModel::classFilterReloaded, &frame,
                     [&frame, &list] { refillClassFilter(frame, list.classFilterEntries()); });
}

}  // namespace

CFVConfiguration* installConfigurationView(CMainFrame& frame, Console& console, ConfigurationListModel& list,
                                           ConfigurationRequests requests,
                                           std::shared_ptr<ConfigurationFileChooser> chooser)
{
    CFVConfiguration* view = frame.configurationView();
    view->setListModel(&list);
    view->setSelectedDeviceSource([&console] { return console.selectedDevice(); });
    view->setPrompter(&console.prompter());
    view->setConfigureMenu(buildConfigureMenu(frame, view));
    connectFilters(frame, list, requests);

    QObject::connect(&frame, &CMainFrame::configurationRefreshRequested, view, [&console, requests] {
        if (console.devices().count() > 0 && console.selectedDevice() && requests.requestGet)
            requests.requestGet(0);
    });

    if (!chooser)
        chooser = std::make_shared<ConfigurationFileDialogChooser>(&frame);
    auto files = std::make_shared<FileCommandSet>(list, console, std::move(chooser));
    installCompareCommand(frame, console, list, view, files);
    QObject::connect(&frame, &CMainFrame::commandTriggered, view, [files, &list, &console](CommandId id) {
        if (id == CommandId::Save)
            files->commands.save();
        else if (id == CommandId::Load)
            files->commands.load();
    });
    // Clear empties the values shown; Delete All empties the list.
    QObject::connect(&console.deviceList(), &DeviceList::configurationValuesCleared, view,
                     [&list] { clearValues(list); });
    QObject::connect(&console.deviceList(), &DeviceList::configurationListCleared, view, [&list] { list.clearRows(); });
    return view;
}

}  // namespace quenda
