#include "inventory/gui/device_list_installer.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QMenu>

#include "app/console.h"
#include "app/gui/main_window.h"
#include "inventory/gui/device_list_pane.h"

namespace quenda {

namespace {

// The Device menu's commands from Set to Options, as the pane's popup menu.
QMenu* buildDeviceMenu(CMainFrame& frame, QWidget* parent)
{
    auto* menu = new QMenu("Device", parent);
    for (CommandId id : {CommandId::Set, CommandId::Reboot, CommandId::Diagnosis})
        menu->addAction(frame.action(id));
    QMenu* configure = menu->addMenu("Configure");
    for (CommandId id : {CommandId::ConfigureWeb, CommandId::ConfigureTelnet, CommandId::ConfigureSsh})
        configure->addAction(frame.action(id));
    menu->addSeparator();
    for (CommandId id : {CommandId::Memo, CommandId::Load, CommandId::Save})
        menu->addAction(frame.action(id));
    menu->addSeparator();
    for (CommandId id : {CommandId::Delete, CommandId::DeleteAll})
        menu->addAction(frame.action(id));
    menu->addSeparator();
    menu->addAction(frame.action(CommandId::Options));
    QObject::connect(menu, &QMenu::aboutToShow, &frame, &CMainFrame::refreshCommandStates);
    return menu;
}

void refillPortFilter(QComboBox* filter, const QStringList& entries)
{
    filter->clear();
    filter->addItems(entries);
    filter->setCurrentIndex(0);
    filter->setEnabled(false);
}

}  // namespace

CFVDeviceList* installDeviceList(CMainFrame& frame, Console& console)
{
    auto* pane = new CFVDeviceList(console);
    frame.setPaneWidget(Pane::DeviceList, pane);
    pane->setContextMenu(buildDeviceMenu(frame, pane));

    DeviceList& list = console.deviceList();
    QObject::connect(&frame, &CMainFrame::commandTriggered, pane, [&list](CommandId id) {
        if (id == CommandId::Delete)
            list.deleteSelected();
        else if (id == CommandId::DeleteAll)
            list.deleteAll();
        else if (id == CommandId::Clear)
            list.clearAllCredentials();
    });
    QObject::connect(&list, &DeviceList::portFilterRefilled, pane,
                     [&frame](const QStringList& entries) { refillPortFilter(frame.portFilter(), entries); });
    QObject::connect(&list, &DeviceList::configurationViewRequested, &frame, &CMainFrame::showConfigurationView);
    QObject::connect(&list, &DeviceList::configurationRefreshRequested, &frame,
                     &CMainFrame::configurationRefreshRequested);
    QObject::connect(&list, &DeviceList::monitorPortSelectionReset, &console,
                     [&console] { console.setMonitorPortSelected(false); });
    console.addShutdownStep([&list] { list.writeDeviceListIfChanged(); });
    return pane;
}

}  // namespace quenda
