#pragma once

#include <string>
#include <string_view>

#include "common/prompter.h"
#include "common/working_directory.h"

namespace quenda {

class ConfigurationFileChooser;
class ConfigurationFileOperations;
class DeviceTable;

// The window's Save and Load commands: choose the file, then save the list shown to it or
// load it into the list. The process's current directory is the working directory again
// afterwards, whatever the dialog did to it.
class ConfigurationFileCommands final {
public:
    static constexpr std::string_view kNoSelectedData = "No Selected Data!!";

    ConfigurationFileCommands(ConfigurationFileOperations& operations, ConfigurationFileChooser& chooser,
                              const DeviceTable& devices, Prompter& prompter, WorkingDirectory directory);

    // true when a file was written or applied.
    bool save();
    bool load();

private:
    ConfigurationFileOperations& m_operations;
    ConfigurationFileChooser& m_chooser;
    const DeviceTable& m_devices;
    Prompter& m_prompter;
    WorkingDirectory m_directory;
};

}  // namespace quenda
