#pragma once

#include <QPointer>
#include <QWidget>

#include "config/gui/configuration_file_chooser.h"

namespace quenda {

// The file dialogs "Save" and "Load" over the main window, listing ".cnf" files.
class ConfigurationFileDialogChooser final : public ConfigurationFileChooser {
public:
    explicit ConfigurationFileDialogChooser(QWidget* parent) : m_parent(parent) {}

    std::optional<std::string> chooseFileToSave(const std::string& proposedName) override;
    std::optional<std::string> chooseFileToLoad() override;
    std::optional<std::string> chooseFileToCompare() override;
    // "Export devices", CSV or JSON; the extension of the type chosen is added to a bare name.
    std::optional<std::string> chooseExportFile() override;

private:
    QPointer<QWidget> m_parent;
};

}  // namespace quenda
