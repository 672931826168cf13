#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/device_row.h"
#include "common/prompter.h"
#include "config/configuration_file.h"

namespace quenda {

class ConfigurationListModel;

// Saving the values shown in the configuration list to a ".CNF" file and applying such a
// file back to the list. Loading only changes "Value" cells and modified marks; nothing is
// sent to the device until Set. The window's Save and Load commands and the command line
// both call these.
class ConfigurationFileOperations final {
public:
    static constexpr std::string_view kErrorCaption = "Error";
    static constexpr std::string_view kNoSelectedDevice = "No Selected Device !!";
    static constexpr std::string_view kMismatch = "Saved file not match. Wrong product id & version.";
    static constexpr std::string_view kFileOpenError = "File Open Error";

    ConfigurationFileOperations(ConfigurationListModel& list, Prompter& prompter);

    // The file text for the rows shown, up to the first row without a "parameter" cell;
    // deviceIndex is the device's row in the device table. nullopt (after telling the user)
    // when no device is selected.
    std::optional<std::string> savedText(const DeviceRow* device, int deviceIndex);
    // Applies a saved text to the rows shown. false (after telling the user) when no device
    // is selected or the text is for another product id or firmware version.
    bool applySavedText(const DeviceRow* device, std::string_view text);

    // The same through a file: the file is replaced whole, so a failed write leaves the old
    // one as it was; nothing is written when no device is selected. "File Open Error" when
    // the file cannot be written or read.
    bool saveConfiguration(const DeviceRow* device, int deviceIndex, const std::string& path);
    bool loadConfiguration(const DeviceRow* device, const std::string& path);

private:
    bool hasDevice(const DeviceRow* device);
    void applyValue(const SavedValue& value);
    void showError(std::string_view text);

    ConfigurationListModel& m_list;
    Prompter& m_prompter;
};

}  // namespace quenda
