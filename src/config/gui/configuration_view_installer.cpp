/*
 * Wires a ConfigurationView and its list model into the shell. installConfigurationView gives the
 * view its list, selected-device source, prompter and Configure popup, then connects the class and
 * port filters, the refresh request, the file commands, the context menu and the device list's
 * Clear and Delete All signals. Each filter choice first asks UnsentEdits::mayDiscard: a refusal
 * puts the combo box back, otherwise the list is refilled and then a get is requested. Save, Load
 * and Compare share one FileCommandSet through shared_ptr copies held by their handlers.
 */
#include "config/gui/configuration_view_installer.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include <filesystem>

#include "app/gui/command_registry.h"
#include "app/gui/shell.h"
#include "config/configuration_file_operations.h"
#include "config/configuration_list_model.h"
#include "config/edit_journal.h"
#include "config/gui/configuration_file_commands.h"
#include "config/gui/configuration_file_dialog_chooser.h"
#include "config/gui/configuration_view.h"
#include "config/gui/edit_review_installer.h"
#include "config/port_rows.h"
#include "history/configuration_history.h"
#include "config/unsent_edits.h"
#include "inventory/device_list.h"

namespace quenda {

namespace {

// The file operations and the commands over them, kept alive by the handlers that run them.
struct FileCommandSet {
    // The chooser parameter shadows the member and is moved from first, so commands must read the
    // member through this->chooser rather than the now empty parameter.
    FileCommandSet(ConfigurationListModel& list, const ConfigurationParts& parts,
                   std::shared_ptr<ConfigurationFileChooser> chooser)
        : chooser(std::move(chooser)), operations(list, parts.prompter),
          commands(operations, *this->chooser, parts.devices.table(), parts.prompter, parts.directory)
    {
    }

    // Members are built in this order, so chooser and operations exist before commands is
    // constructed from them; reordering these fields would hand commands unbuilt objects.
    std::shared_ptr<ConfigurationFileChooser> chooser;
    ConfigurationFileOperations operations;
    ConfigurationFileCommands commands;
};

// The menu is parented to the given widget (the view), which owns and deletes it; its three
// actions come from the registry, so their enabled state follows the registry's rules.
QMenu* buildConfigureMenu(CommandRegistry& commands, QWidget* parent)
{
    auto* menu = new QMenu("Configure", parent);
    for (CommandId id : {CommandId::ConfigureWeb, CommandId::ConfigureTelnet, CommandId::ConfigureSsh})
        menu->addAction(commands.action(id));
    commands.refreshBeforeShowing(menu);
    return menu;
}

// Save, Load and "Compare with saved configuration...". Compare follows Save in every menu
// of Save and Load and is offered while a device's rows are shown.
void registerFileCommands(CommandRegistry& commands, ConfigurationListModel& list,
                          std::shared_ptr<FileCommandSet> files)
{
    // Each handler copies the shared_ptr, so the file command set lives as long as any registered
    // handler, long after this function returns.
    commands.registerCommand(CommandId::Save, [files] { files->commands.save(); }, commands.tableRule(CommandId::Save));
    // load yields a path only when a file was actually loaded; only then is the history told, and
    // only with the file name, e.g. "/cfg/a.txt" gives "a.txt".
    commands.registerCommand(
        CommandId::Load,
        [files, &list] {
            // The history names the file the set that follows came from.
            if (const auto path = files->commands.load())
                noteConfigurationLoad(list, std::filesystem::path(*path).filename().string());
        },
        commands.tableRule(CommandId::Load));

    const CommandInfo compare{CommandId::Compare, "&Device", "", kCompareCommand, "", "",
                              "Mark the rows whose value differs from a saved configuration", ""};
    // Compare is placed after Save; when addCommand gives nothing back, Compare gets no handler
    // and no refresh hooks at all.
    if (!commands.addCommand(compare, CommandId::Save))
        return;
    const EnableRule deviceRule = commands.tableRule(CommandId::Compare);
    // Compare is enabled only when the table rule allows it and at least one display row is shown.
    commands.registerCommand(
        CommandId::Compare, [files] { files->commands.compare(); },
        [deviceRule, &list] { return deviceRule() && list.displayRowCount() > 0; });
    // The enabled state is recomputed when the list is reset or gains rows, so Compare turns on as
    // soon as a device's rows appear.
    commands.refreshOn(&list, &QAbstractItemModel::modelReset);
    commands.refreshOn(&list, &QAbstractItemModel::rowsInserted);
}

// Load, Save and Compare; on a row with an edit not yet sent, "Revert" first.
void installContextMenu(CommandRegistry& commands, ConfigurationView* view, EditJournal* journal)
{
    // Parented to the view so the view owns it; the same actions appear here as in the menu bar,
    // not copies.
    auto* contextMenu = new QMenu(view);
    contextMenu->setObjectName("ConfigurationContextMenu");
    for (CommandId id : {CommandId::Load, CommandId::Save, CommandId::Compare})
        if (QAction* action = commands.action(id))
            contextMenu->addAction(action);
    commands.refreshBeforeShowing(contextMenu);
    // The actions are read after the three are added, and Undo, when registered, goes first; the
    // edited-row menu then reads Revert, separator, Undo edit, Load, Save, Compare.
    QList<QAction*> others = contextMenu->actions();
    if (QAction* undo = commands.action(CommandId::UndoEdit))
        others.prepend(undo);
    auto* editedRowMenu = buildRevertMenu(view, journal, others);
    commands.refreshBeforeShowing(editedRowMenu);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, contextMenu,
                     [view, contextMenu, editedRowMenu, journal](const QPoint& position) {
                         // indexAt gives row -1 for a click below the last row.
                         const int row = view->indexAt(position).row();
                         // A row with an old value in the journal has an unsent edit, so it gets
                         // the menu that starts with Revert.
                         QMenu* menu = journal->oldValue(row) ? editedRowMenu : contextMenu;
                         // The row is stored on the menu before it opens, so Revert's handler can
                         // read it when triggered.
                         menu->setProperty(kMenuRowProperty, row);
                         // The position arrives in viewport coordinates, so it is mapped from the
                         // viewport, not the view, to place the popup under the pointer.
                         menu->popup(view->viewport()->mapToGlobal(position));
                     });
}

// Refills the class filter from scratch, selects its first entry and resets and disables the port
// filter, since that entry offers no ports.
void refillClassFilter(Shell& shell, const QStringList& entries)
{
    QComboBox* classes = shell.classFilter();
    classes->clear();
    classes->addItems(entries);
    classes->setCurrentIndex(0);
    shell.portFilter()->setCurrentIndex(0);
    shell.portFilter()->setEnabled(false);
}

// Only the values are emptied; the rows themselves stay in the list.
void clearValues(ConfigurationListModel& list)
{
    for (int row = 0; row < list.displayRowCount(); ++row)
        list.setValueByDisplayRow(row, QString());
}

// The engine's side may be left unconnected (a window without request engine): nothing is asked.
void requestGet(const ConfigurationRequests& requests, bool portMode, int argument)
{
    // Each side is checked on its own, so a window with only one side connected still does what it
    // can.
    if (requests.setPortMode)
        requests.setPortMode(portMode);
    if (requests.requestGet)
        requests.requestGet(argument);
}

// shownClass is shared through a shared_ptr by the classChosen and classFilterReloaded handlers,
// so both see and change the same entry number.
void connectFilters(Shell& shell, ConfigurationListModel& list, const ConfigurationRequests& requests,
                    Prompter& prompter)
{
    // The class filter entry shown, for going back to it when edits are kept.
    auto shownClass = std::make_shared<int>(0);
    QObject::connect(&shell, &Shell::classChosen, &list, [&shell, &list, requests, &prompter, shownClass](int entry) {
        // When the user keeps unsent edits, the combo box is put back on the class still shown and
        // nothing is refilled or requested.
        if (!UnsentEdits::mayDiscard(list, prompter)) {
            shell.classFilter()->setCurrentIndex(*shownClass);
            return;
        }
        *shownClass = entry;
        // Only a class with ports offers the port filter; it starts again at "All ports".
        QComboBox* ports = shell.portFilter();
        // The port filter is enabled by the chosen entry's text, so only classes with ports offer
        // it.
        ports->setEnabled(classHasPorts(shell.classFilter()->itemText(entry).toStdString()));
        ports->setCurrentIndex(0);
        list.showClassEntry(entry);
        // Port mode is cleared before the get, so the argument is read as a class filter entry.
        requestGet(requests, false, entry);
    });
    QObject::connect(&shell, &Shell::portChosen, &list, [&shell, &list, requests, &prompter](int port) {
        if (!UnsentEdits::mayDiscard(list, prompter)) {
            // Keeping edits puts the port combo back on the port the list still shows.
            shell.portFilter()->setCurrentIndex(list.selectedPort());
            return;
        }
        list.showPort(shell.classFilter()->currentIndex(), port);
        // Port 0 or less means all ports: the port class entry is fetched with port mode off; port
        // 3 instead sets port mode and requests 3.
        if (port <= 0)
            requestGet(requests, false, ConfigurationListModel::kPortClassEntry);
        else
            requestGet(requests, true, port);
    });
    // After a reload the filter is refilled at entry 0, so shownClass goes back to 0 to match.
    QObject::connect(&list, &ConfigurationListModel::classFilterReloaded, &shell, [&shell, &list, shownClass] {
        *shownClass = 0;
        refillClassFilter(shell, list.classFilterEntries());
    });
}

}  // namespace

// The device table is captured by reference, so it must outlive the view and its connections.
ConfigurationView* installConfigurationView(Shell& shell, ConfigurationView* view, ConfigurationParts parts,
                                            ConfigurationListModel& list, ConfigurationRequests requests,
                                            std::shared_ptr<ConfigurationFileChooser> chooser)
{
    CommandRegistry& commands = shell.commands();
    DeviceTable& devices = parts.devices.table();
    view->setListModel(&list);
    view->setSelectedDeviceSource([&devices] { return devices.selectedDevice(); });
    view->setPrompter(&parts.prompter);
    view->setConfigureMenu(buildConfigureMenu(commands, view));
    connectFilters(shell, list, requests, parts.prompter);

    Prompter& prompter = parts.prompter;
    // The conditions are checked in order and mayDiscard comes last, so the user is asked about
    // unsent edits only when a get would actually be sent; argument 0 reads the whole device.
    QObject::connect(&shell, &Shell::configurationRefreshRequested, view, [&devices, &list, &prompter, requests] {
        if (devices.count() > 0 && devices.selectedDevice() && requests.requestGet &&
            UnsentEdits::mayDiscard(list, prompter))
            requests.requestGet(0);
    });

    // With no chooser given, file dialogs on the main window are used.
    if (!chooser)
        chooser = std::make_shared<ConfigurationFileDialogChooser>(shell.window());
    auto files = std::make_shared<FileCommandSet>(list, parts, std::move(chooser));
    registerFileCommands(commands, list, files);
    // installEditReview creates the journal first, because the context menu chooses its popup by
    // asking that journal.
    installContextMenu(commands, view, installEditReview(shell, view, list));
    // Clear empties the values shown; Delete All empties the list.
    QObject::connect(&parts.devices, &DeviceList::configurationValuesCleared, view, [&list] { clearValues(list); });
    QObject::connect(&parts.devices, &DeviceList::configurationListCleared, view, [&list] { list.clearRows(); });
    return view;
}

}  // namespace quenda
