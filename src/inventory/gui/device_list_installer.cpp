/*
 * Creates the device list pane, docks it, and wires it to the shell's commands and signals. The
 * pane gets a popup menu built from registered command actions, starts with the stored column
 * choice, and writes every later change of that choice back. Delete, Delete All and Clear are
 * registered to go through a shared confirmation object that asks first. List signals drive the
 * port filter, the configuration view and the monitor's port flag, and a shutdown step writes the
 * device list when it has changed.
 */
#include "inventory/gui/device_list_installer.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include <memory>

#include "app/gui/command_registry.h"
#include "app/gui/shell.h"
#include "common/console_state.h"
#include "inventory/device_list.h"
#include "inventory/gui/device_column_choice.h"
#include "inventory/gui/device_list_confirmation.h"
#include "inventory/gui/device_list_pane.h"

namespace quenda {

namespace {

// The Device menu's commands from Set to Options, as the pane's popup menu.
QMenu* buildDeviceMenu(CommandRegistry& commands, QWidget* parent)
{
    auto* menu = new QMenu("Device", parent);
    for (CommandId id : {CommandId::Set, CommandId::Reboot, CommandId::Diagnosis})
        menu->addAction(commands.action(id));
    QMenu* configure = menu->addMenu("Configure");
    for (CommandId id : {CommandId::ConfigureWeb, CommandId::ConfigureTelnet, CommandId::ConfigureSsh})
        configure->addAction(commands.action(id));
    menu->addSeparator();
    for (CommandId id : {CommandId::Memo, CommandId::Load, CommandId::Save})
        menu->addAction(commands.action(id));
    // Compare is the one entry added only when the registry returns an action for it.
    if (QAction* compare = commands.action(CommandId::Compare))
        menu->addAction(compare);
    menu->addSeparator();
    for (CommandId id : {CommandId::Delete, CommandId::DeleteAll})
        menu->addAction(commands.action(id));
    menu->addSeparator();
    menu->addAction(commands.action(CommandId::Options));
    commands.followAdditions(menu);
    commands.refreshBeforeShowing(menu);
    return menu;
}

void refillPortFilter(QComboBox* filter, const QStringList& entries)
{
    filter->clear();
    filter->addItems(entries);
    filter->setCurrentIndex(0);
    // After a refill the box shows the first entry and stays disabled.
    filter->setEnabled(false);
}

}  // namespace

DeviceListPane* installDeviceList(Shell& shell, DeviceListParts parts)
{
    DeviceList& list = parts.list;
    auto* pane = new DeviceListPane(list, parts.busy);
    shell.panes().setPaneWidget(Pane::DeviceList, pane);
    CommandRegistry& commands = shell.commands();
    pane->setContextMenu(buildDeviceMenu(commands, pane));
    pane->setShownColumns(DeviceColumnChoice::read());
    QObject::connect(pane, &DeviceListPane::shownColumnsChanged, pane, &DeviceColumnChoice::write);

    // A shared pointer lets the three command lambdas, each holding a copy, keep one confirmation
    // alive for as long as any of them exists.
    auto confirmation = std::make_shared<DeviceListConfirmation>(list, parts.prompter);
    commands.registerCommand(CommandId::Delete, [confirmation] { confirmation->deleteSelected(); },
                             commands.tableRule(CommandId::Delete));
    commands.registerCommand(CommandId::DeleteAll, [confirmation] { confirmation->deleteAll(); },
                             commands.tableRule(CommandId::DeleteAll));
    commands.registerCommand(CommandId::Clear, [confirmation] { confirmation->clearAllCredentials(); },
                             commands.tableRule(CommandId::Clear));

    // The pane is the connection's context, so the connection ends when the pane is destroyed;
    // shell is captured by reference.
    QObject::connect(&list, &DeviceList::portFilterRefilled, pane,
                     [&shell](const QStringList& entries) { refillPortFilter(shell.portFilter(), entries); });
    QObject::connect(&list, &DeviceList::configurationViewRequested, &shell, &Shell::showConfigurationView);
    QObject::connect(&list, &DeviceList::configurationRefreshRequested, &shell,
                     &Shell::configurationRefreshRequested);
    StateFlag& portSelected = parts.monitorPortSelected;
    QObject::connect(&list, &DeviceList::monitorPortSelectionReset, pane,
                     [&portSelected] { portSelected.set(false); });
    // The list is captured by reference, so it must outlive the shutdown step.
    parts.addShutdownStep([&list] { list.writeDeviceListIfChanged(); });
    return pane;
}

}  // namespace quenda
