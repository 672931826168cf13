/*
 * Runs the Save, Load and Compare commands. Each asks the chooser for a path, then hands it, with
 * the selected device, to ConfigurationFileOperations. A WorkingDirectoryRestorer created at the
 * start of each command makes the working directory current again in its destructor, on every
 * return path. A cancelled dialog ends the command with false or nullopt and shows no message.
 */
#include "config/gui/configuration_file_commands.h"

#include <filesystem>

#include "config/configuration_file_operations.h"
#include "config/gui/configuration_file_chooser.h"
#include "inventory/device_table.h"

namespace quenda {

namespace {

// Puts the working directory back when the command ends, however it ends.
class WorkingDirectoryRestorer final {
public:
    explicit WorkingDirectoryRestorer(const WorkingDirectory& directory) : m_directory(directory) {}
    // The referenced directory must outlive the restorer; each command's restorer refers to the
    // member m_directory.
    ~WorkingDirectoryRestorer() { m_directory.makeCurrent(); }
    WorkingDirectoryRestorer(const WorkingDirectoryRestorer&) = delete;
    WorkingDirectoryRestorer& operator=(const WorkingDirectoryRestorer&) = delete;

private:
    const WorkingDirectory& m_directory;
};

}  // namespace

ConfigurationFileCommands::ConfigurationFileCommands(ConfigurationFileOperations& operations,
                                                     ConfigurationFileChooser& chooser, const DeviceTable& devices,
                                                     Prompter& prompter, WorkingDirectory directory)
    : m_operations(operations), m_chooser(chooser), m_devices(devices), m_prompter(prompter),
      m_directory(std::move(directory))
{
}


bool ConfigurationFileCommands::save()
{
    const WorkingDirectoryRestorer restorer(m_directory);
    const DeviceRow* device = m_devices.selectedDevice();
    if (!device) {
        // Without a selected device, Save opens no dialog and shows a message with an empty
        // caption and no icon.
        m_prompter.showMessage("", std::string(kNoSelectedData), MessageIcon::None);
        return false;
    }
    const auto path = m_chooser.chooseFileToSave(device->field(ColName));
    if (!path)
        return false;
    // The table may have changed while the dialog was open: take the selected row again.
    return m_operations.saveConfiguration(m_devices.selectedDevice(), m_devices.selectedRow(),
                                          withConfigurationExtension(*path));
}

std::optional<std::string> ConfigurationFileCommands::load()
{
    const WorkingDirectoryRestorer restorer(m_directory);
    auto path = m_chooser.chooseFileToLoad();
    // Load does not require a selected device; the device pointer is passed on even when it is
    // null, and a false result gives nullopt.
    if (!path || !m_operations.loadConfiguration(m_devices.selectedDevice(), *path))
        return std::nullopt;
    return path;
}

bool ConfigurationFileCommands::compare()
{
    const WorkingDirectoryRestorer restorer(m_directory);
    const auto path = m_chooser.chooseFileToCompare();
    if (!path)
        return false;
    // nullopt means no comparison took place; otherwise the value is compared with 0 to tell
    // whether any row was marked.
    const auto marked = m_operations.markDifferencesFromFile(m_devices.selectedDevice(), *path);
    if (!marked)
        return false;
    // Marked rows speak for themselves; no mark at all needs saying.
    if (*marked == 0)
        m_prompter.showMessage(std::string(kCompareCaption), std::string(kNoDifference), MessageIcon::Information);
    return true;
}

}  // namespace quenda
