#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/prompter.h"
#include "common/working_directory.h"

namespace quenda {

class ConfigurationFileChooser;
class ConfigurationFileOperations;
class DeviceTable;

// The window's Save, Load and Compare commands: choose the file, then save the list shown to
// it, load it into the list, or mark the rows whose value differs from it. The process's current directory is the working directory again
// afterwards, whatever the dialog did to it.
class ConfigurationFileCommands final {
public:
    static constexpr std::string_view kNoSelectedData = "No Selected Data!!";
    static constexpr std::string_view kCompareCaption = "Compare";
    static constexpr std::string_view kNoDifference = "No value differs from the saved configuration.";

    ConfigurationFileCommands(ConfigurationFileOperations& operations, ConfigurationFileChooser& chooser,
                              const DeviceTable& devices, Prompter& prompter, WorkingDirectory directory);

    // true when a file was written.
    bool save();
    // The path of the file applied to the list; nullopt when none was.
    std::optional<std::string> load();
    // true when the list was compared with a file (whether or not anything differs).
    bool compare();

private:
    ConfigurationFileOperations& m_operations;
    ConfigurationFileChooser& m_chooser;
    const DeviceTable& m_devices;
    Prompter& m_prompter;
    WorkingDirectory m_directory;
};

}  // namespace quenda
