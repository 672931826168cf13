#pragma once

#include <optional>
#include <string>

namespace quenda {

// Asks the operator for the file of the Save and Load commands (and of the device exports). The window uses file
// dialogs; tests answer without opening any.
class ConfigurationFileChooser {
public:
    static constexpr auto kSaveTitle = "Save";
    static constexpr auto kLoadTitle = "Load";
    static constexpr auto kCompareTitle = "Compare with saved configuration";
    static constexpr auto kFilter = "Configuration File(.CNF) (*.cnf *.CNF)";

    virtual ~ConfigurationFileChooser() = default;

    // The path chosen, nullopt when the operator cancels. proposedName is offered as the
    // name of the file to save.
    virtual std::optional<std::string> chooseFileToSave(const std::string& proposedName) = 0;
    virtual std::optional<std::string> chooseFileToLoad() = 0;
    // The saved configuration the list is compared with; as for Load unless told otherwise.
    virtual std::optional<std::string> chooseFileToCompare() { return chooseFileToLoad(); }
    // The CSV or JSON file the devices are exported to; nothing unless told otherwise.
    virtual std::optional<std::string> chooseExportFile() { return std::nullopt; }
};

}  // namespace quenda
