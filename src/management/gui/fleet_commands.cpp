/*
 * Adds the multi-device commands to the command registry and to the device list's context menu,
 * and runs them. Load and Reboot take the MACs of the chosen rows, then run one device after
 * another on a FleetConsole that copies the device table. A FleetPrompter asks each confirmation
 * once, and a window-modal progress dialog names each device and can stop the run. The results,
 * renamed to device names, go into a FleetResultDialog. Exports write rows straight from the
 * window's table. m_running keeps a second run from starting while one is under way.
 */
#include "management/gui/fleet_commands.h"

#include <QMenu>
#include <QProgressDialog>

#include <filesystem>
#include <vector>

#include "app/gui/command_registry.h"
#include "app/gui/shell.h"
#include "common/atomic_file.h"
#include "common/console_state.h"
#include "common/prompter.h"
#include "config/configuration_file_operations.h"
#include "config/gui/configuration_file_chooser.h"
#include "config/gui/configuration_file_dialog_chooser.h"
#include "inventory/device_export_file.h"
#include "inventory/device_inventory.h"
#include "inventory/gui/device_list_pane.h"
#include "management/configuration_load.h"
#include "management/device_driver.h"
#include "management/fleet_prompter.h"
#include "management/gui/fleet_result_dialog.h"

namespace quenda {

namespace {

const CommandInfo kLoadCommand{CommandId::FleetLoad, "&Device", "", "Load into chosen devices...", "", "",
                               "Load one saved configuration into every chosen device", "Load into chosen devices"};
const CommandInfo kRebootCommand{CommandId::FleetReboot, "&Device", "", "Reboot chosen devices", "", "",
                                 "Reboot every chosen device", "Reboot chosen devices"};
const CommandInfo kExportChosenCommand{CommandId::ExportChosenDevices, "&Device", "", "Export chosen devices...",
                                       "", "", "Write the chosen devices to a CSV or JSON file",
                                       "Export chosen devices"};
const CommandInfo kExportAllCommand{CommandId::ExportAllDevices, "&Device", "", "Export all devices...", "", "",
                                    "Write every device of the list to a CSV or JSON file", "Export all devices"};

// The view is copied with its explicit size, so the text need not end in a null character.
QString loadResultText(DeviceWriteResult result)
{
    const std::string_view text = deviceWriteResultText(result);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString rebootResultText(DeviceWriteResult result)
{
    // For a reboot, Written means the reboot went through, so it reads "rebooted". Any other
    // result keeps the load wording.
    return result == DeviceWriteResult::Written ? QString("rebooted") : loadResultText(result);
}

// A console of its own for the fleet: a copy of the device table and flags of its own, so the
// window's selected device, views and busy state stay as they are meanwhile.
struct FleetConsole {
    // Members are built in declaration order: state, then inventory using it, then driver using
    // both. Reordering the fields would hand over objects not yet built.
    FleetConsole(const FleetParts& parts, Prompter& prompter)
        : inventory(parts.directory, prompter, state),
          driver(ManagementParts{inventory, prompter, parts.directory, parts.settings, state}, parts.timings)
    {
        // Rows are copied, so the run never edits the window's table.
        for (const DeviceRow& row : parts.devices.rows())
            inventory.devices().appendRow(row);
    }

    ConsoleState state;
    DeviceInventory inventory;
    DeviceDriver driver;
};

}  // namespace

std::string FleetCommands::rebootQuestion(int count)
{
    // For example, 1 gives "Reboot the chosen device?" and 3 gives "Reboot the 3 chosen devices?".
    return count == 1 ? std::string("Reboot the chosen device?")
                      : "Reboot the " + std::to_string(count) + " chosen devices?";
}

// Parented to the shell, so Qt deletes it with the shell.
FleetCommands::FleetCommands(Shell& shell, FleetParts parts) : QObject(&shell), m_shell(shell), m_parts(std::move(parts))
{
    setObjectName("FleetCommands");
}

void FleetCommands::loadIntoChosen()
{
    const std::optional<std::string> path = chooser().chooseFileToLoad();
    if (!path)
        return;
    const FileRead read = readUserFile(*path);
    if (read.status != FileReadStatus::Read) {
        // A missing file gets the familiar "No such file or directory"; any other failure gives
        // the reader's own reason.
        m_parts.prompter.showFailure("", std::string(ConfigurationFileOperations::kFileOpenError), MessageIcon::None,
                                     *path + ": " + (read.status == FileReadStatus::Missing ? std::string("No such file or directory")
                                                                                          : read.reason()));
        return;
    }
    // The saved file carries the content and the bare file name, without its directories.
    run(Kind::Load, {read.content, std::filesystem::path(*path).filename().string()});
}

void FleetCommands::rebootChosen()
{
    const int count = static_cast<int>(m_parts.pane.chosenTableRows().size());
    // With nothing chosen, nothing is asked or run.
    if (count == 0)
        return;
    if (m_parts.prompter.ask(QuestionId::FleetReboot, kRebootCaption, rebootQuestion(count), QuestionButtons::YesNo,
                             MessageIcon::Question) != Answer::Yes)
        return;
    // A reboot needs no configuration, so an empty saved file is passed.
    run(Kind::Reboot, {});
}

void FleetCommands::run(Kind kind, const SavedConfigurationFile& saved)
{
    // A Load or Reboot started while another one runs is ignored.
    if (m_running)
        return;
    m_running = true;
    std::vector<std::string> macs;
    // Devices are identified by MAC, read from the window's chosen rows when the run starts.
    for (int row : m_parts.pane.chosenTableRows())
        macs.push_back(m_parts.devices.field(row, ColMac));

    FleetPrompter prompter(m_parts.prompter);
    if (kind == Kind::Reboot)
        prompter.answer(QuestionId::RebootConfirm, Answer::Ok);
    // Built after the prompter, so the driver asks its questions through FleetPrompter.
    FleetConsole console(m_parts, prompter);

    const bool load = kind == Kind::Load;
    // The range runs from 0 to the device count; the value is the number of devices finished.
    QProgressDialog progress(load ? "Loading the configuration..." : "Rebooting...", "Stop", 0,
                             static_cast<int>(macs.size()), m_shell.window());
    progress.setObjectName("FleetProgress");
    progress.setWindowTitle(load ? "Load into chosen devices" : "Reboot chosen devices");
    progress.setWindowModality(Qt::WindowModal);
    // Shown at once. With no auto close or reset, it stays up until close, and wasCanceled keeps
    // its state after the last value.
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);
    const auto nameOf = [this](const std::string& mac) {
        const int row = m_parts.devices.findByMac(mac);
        // An unknown MAC is shown as itself; otherwise the name is followed by the IP in
        // parentheses.
        return row < 0 ? mac : m_parts.devices.field(row, ColName) + " (" + m_parts.devices.field(row, ColIp) + ")";
    };
    const auto announce = [&](size_t index, const std::string& mac) {
        // For example, "Rebooting 2 of 5: " followed by the device's name.
        progress.setLabelText(QString("%1 %2 of %3: %4")
                                  .arg(load ? "Loading into" : "Rebooting")
                                  .arg(index + 1)
                                  .arg(macs.size())
                                  .arg(QString::fromStdString(nameOf(mac))));
    };

    FleetResultDialog::Results results;
    if (load) {
        FleetLoadHooks hooks;
        size_t next = 0;
        // next counts the devices started, so the label numbers follow the order in which the load
        // visits them.
        hooks.beforeDevice = [&](const std::string& mac) { announce(next++, mac); };
        hooks.deviceDone = [&](size_t done, size_t, const std::string&, DeviceWriteResult) {
            progress.setValue(static_cast<int>(done));
        };
        // Lets the load learn whether Stop was pressed.
        hooks.stopRequested = [&progress] { return progress.wasCanceled(); };
        results = loadIntoFleet(console.driver, macs, saved, hooks);
    } else {
        // Each device as the Reboot command reboots it; a per-device "back online" watch
        // would start from here.
        for (size_t i = 0; i < macs.size() && !progress.wasCanceled(); ++i) {
            // Stop is checked before each device, so devices after a stop are neither rebooted nor
            // listed in the results.
            announce(i, macs[i]);
            results.emplace_back(macs[i], rebootDevice(console.driver, macs[i]));
            progress.setValue(static_cast<int>(i + 1));
        }
    }
    progress.close();
    // MACs in the results are replaced by display names looked up in the window's table.
    for (auto& [device, result] : results)
        device = nameOf(device);

    // m_results is a QPointer, so it is null once the previous dialog has closed and deleted
    // itself. A previous dialog that is still open is deleted and replaced.
    delete m_results;
    m_results = new FleetResultDialog(load ? "Load into chosen devices" : "Reboot chosen devices", results,
                                      load ? loadResultText : rebootResultText, m_shell.window());
    // Deleted when closed; the QPointer then clears itself.
    m_results->setAttribute(Qt::WA_DeleteOnClose);
    m_results->show();
    // The flag is cleared only after the results are shown, and finished is emitted last.
    m_running = false;
    emit finished();
}

ConfigurationFileChooser& FleetCommands::chooser()
{
    // Created on first use, parented to the window, and reused after that.
    if (!m_parts.configurationChooser)
        m_parts.configurationChooser = std::make_shared<ConfigurationFileDialogChooser>(m_shell.window());
    return *m_parts.configurationChooser;
}

void FleetCommands::exportDevices(bool chosenOnly)
{
    std::vector<DeviceRow> rows;
    // Chosen rows come from the window's own table, not from a copy.
    if (chosenOnly)
        for (int row : m_parts.pane.chosenTableRows())
            rows.push_back(m_parts.devices.row(row));
    else
        rows = m_parts.devices.rows();
    const std::optional<std::string> path = chooser().chooseExportFile();
    if (!path)
        return;
    const FileWriteResult written = writeDeviceExport(rows, exportFormatOf(*path), *path);
    // Choosing no file writes nothing.
    if (!written)
        m_parts.prompter.showFailure("Export", "The devices could not be written.", MessageIcon::Error,
                                     *path + ": " + written.reason());
}

void installFleetCommands(Shell& shell, FleetParts parts)
{
    // pane and devices refer to the objects held by parts, so they stay valid after parts is moved
    // into FleetCommands.
    DeviceListPane& pane = parts.pane;
    const DeviceTable& devices = parts.devices;
    auto* fleet = new FleetCommands(shell, std::move(parts));
    CommandRegistry& commands = shell.commands();
    // Shared by the commands that need at least one chosen row.
    const auto chosen = [&pane] { return !pane.chosenTableRows().isEmpty(); };
    // Added after themselves: in no menu of the menu bar (whose items are fixed), but in the
    // device list's context menu, where the chosen rows are.
    if (commands.addCommand(kLoadCommand, CommandId::FleetLoad)) {
        // Load and Reboot also need the registry's own table rule for their id, in addition to a
        // chosen row.
        const EnableRule rule = commands.tableRule(CommandId::FleetLoad);
        commands.registerCommand(CommandId::FleetLoad, [fleet] { fleet->loadIntoChosen(); },
                                 [rule, chosen] { return rule() && chosen(); });
    }
    if (commands.addCommand(kRebootCommand, CommandId::FleetReboot)) {
        const EnableRule rule = commands.tableRule(CommandId::FleetReboot);
        commands.registerCommand(CommandId::FleetReboot, [fleet] { fleet->rebootChosen(); },
                                 [rule, chosen] { return rule() && chosen(); });
    }
    if (commands.addCommand(kExportChosenCommand, CommandId::ExportChosenDevices))
        commands.registerCommand(CommandId::ExportChosenDevices, [fleet] { fleet->exportDevices(true); },
                                 [chosen] { return chosen(); });
    if (commands.addCommand(kExportAllCommand, CommandId::ExportAllDevices))
        commands.registerCommand(CommandId::ExportAllDevices, [fleet] { fleet->exportDevices(false); },
                                 [&devices] { return devices.count() > 0; });
    if (QMenu* menu = pane.contextMenu()) {
        const auto insertAfter = [menu](QAction* added, QAction* after) {
            const QList<QAction*> actions = menu->actions();
            const qsizetype at = actions.indexOf(after);
            // Does nothing when either action is missing. Otherwise it inserts before the action
            // that follows `after`, or appends when `after` is last.
            if (added && at >= 0)
                menu->insertAction(at + 1 < actions.size() ? actions[at + 1] : nullptr, added);
        };
        // Undo Edit goes just after Set, then Refresh after Undo Edit.
        insertAfter(commands.action(CommandId::UndoEdit), commands.action(CommandId::Set));
        insertAfter(commands.action(CommandId::Refresh), commands.action(CommandId::UndoEdit));
        menu->addSeparator();
        for (CommandId id : {CommandId::FleetLoad, CommandId::FleetReboot, CommandId::ExportChosenDevices,
                             CommandId::ExportAllDevices})
            menu->addAction(commands.action(id));
    }
    // Enable rules are re-evaluated each time the chosen rows change.
    commands.refreshOn(&pane, &DeviceListPane::chosenRowsChanged);
}

}  // namespace quenda
