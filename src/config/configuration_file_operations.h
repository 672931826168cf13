#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/device_row.h"
#include "common/prompter.h"
#include "config/configuration_comparison.h"
#include "config/configuration_file.h"

namespace quenda {

class ConfigurationListModel;

// What of a saved configuration Load applies.
enum class LoadScope {
    WholeFile,         // every settable row, as the window's Load does
    KeepUnitIdentity,  // all but the device's own name and IP address (one file for many devices)
};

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
    static constexpr std::string_view kUnpairedRows = "The saved file is not applied: ";

    ConfigurationFileOperations(ConfigurationListModel& list, Prompter& prompter);

    // The file text for the rows shown, up to the first row without a "parameter" cell;
    // deviceIndex is the device's row in the device table. nullopt (after telling the user)
    // when no device is selected.
    std::optional<std::string> savedText(const DeviceRow* device, int deviceIndex);
    // Applies a saved text to the rows shown. false (after telling the user) when no device
    // is selected or the text is for another product id or firmware version.
    bool applySavedText(const DeviceRow* device, std::string_view text, LoadScope scope = LoadScope::WholeFile);
    // Whether a configuration of this product id and firmware version belongs to the device;
    // tells the user when it does not (the one rule of Load and Compare).
    bool checkSameModel(const DeviceRow& device, std::string_view productId, std::string_view version);
    // "File Open Error" for a file that cannot be read, with the file and the system's reason
    // beside it.
    static void reportUnreadable(Prompter& prompter, const std::string& path);

    // The same through a file: the file is replaced whole, so a failed write leaves the old
    // one as it was; nothing is written when no device is selected. "File Open Error" when
    // the file cannot be written or read.
    bool saveConfiguration(const DeviceRow* device, int deviceIndex, const std::string& path);
    bool loadConfiguration(const DeviceRow* device, const std::string& path, LoadScope scope = LoadScope::WholeFile);
    // The rows shown whose value differs from the saved file; nullopt (after telling the user)
    // when no device is selected, the file cannot be read or is for another product or version.
    std::optional<std::vector<ValueDifference>> compareWithFile(const DeviceRow* device, const std::string& path);
    // Compares and marks the differing rows in the list (see markDifferences()); the number
    // of rows marked.
    std::optional<size_t> markDifferencesFromFile(const DeviceRow* device, const std::string& path);

private:
    bool hasDevice(const DeviceRow* device);
    void applyValue(int row, const SavedValue& value, LoadScope scope);
    struct PairedConfiguration {
        SavedConfiguration saved;
        RowPairing pairing;
    };
    // The file's configuration with its values paired to the rows shown, when it belongs to the
    // device and its rows can be paired with certainty.
    std::optional<PairedConfiguration> pairedConfigurationFor(const DeviceRow& device, std::string_view text);
    void showError(std::string_view text);

    ConfigurationListModel& m_list;
    Prompter& m_prompter;
};

}  // namespace quenda
