/*
 * Implements the chooser with Qt's modal file dialogs over the parent widget, and turns an empty
 * path, which is what a cancelled dialog returns, into nullopt.
 */
#include "config/gui/configuration_file_dialog_chooser.h"

#include <QFileDialog>
#include <QFileInfo>

namespace quenda {

namespace {

std::optional<std::string> chosenPath(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

}  // namespace

std::optional<std::string> ConfigurationFileDialogChooser::chooseFileToSave(const std::string& proposedName)
{
    // The proposed name is the name the save dialog starts with.
    return chosenPath(QFileDialog::getSaveFileName(m_parent, kSaveTitle, QString::fromStdString(proposedName),
                                                   kFilter));
}

std::optional<std::string> ConfigurationFileDialogChooser::chooseFileToLoad()
{
    return chosenPath(QFileDialog::getOpenFileName(m_parent, kLoadTitle, QString(), kFilter));
}

std::optional<std::string> ConfigurationFileDialogChooser::chooseFileToCompare()
{
    return chosenPath(QFileDialog::getOpenFileName(m_parent, kCompareTitle, QString(), kFilter));
}

std::optional<std::string> ConfigurationFileDialogChooser::chooseExportFile()
{
    QString type;
    // type receives the filter chosen; a name without a suffix gets ".json" when that filter
    // mentions json and ".csv" otherwise, so "devices" with the JSON filter becomes
    // "devices.json".
    QString path = QFileDialog::getSaveFileName(m_parent, "Export devices", "devices.csv",
                                                "CSV file (*.csv);;JSON file (*.json)", &type);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += type.contains("json") ? ".json" : ".csv";
    return chosenPath(path);
}

}  // namespace quenda
