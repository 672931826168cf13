/*
 * Marks a configuration row, found by its identifier, with a new value: the row must lie in the
 * displayed range, be writable or a choice, and pass the list's entry check before it is marked
 * and its value set. Also reports whether any displayed row is still marked.
 */
#include "management/configuration_edit.h"

#include "config/configuration_list_model.h"
#include "management/management_session.h"

namespace quenda {

std::string markNewValue(ManagementSession& session, const std::string& identifier, const std::string& value)
{
    const QString typed = QString::fromStdString(value);
    ConfigurationListModel& list = session.configurationList();
    const int modelRow = session.parameters().findRowByIdentifier(identifier);
    // Model rows before firstModelRow are not displayed: model row 12 with a first model row of 10
    // is display row 2.
    const int displayRow = modelRow - list.firstModelRow();
    if (modelRow < 0 || displayRow < 0 || displayRow >= list.displayRowCount())
        return "the device has no parameter " + identifier;
    // Choice rows skip the read-write check.
    const bool choice = !list.valueNames(displayRow).enumeration.empty();
    if (!choice && list.accessCode(displayRow) != AccessCode::ReadWrite)
        return identifier + " cannot be changed";
    // A choice is taken as its name; a typed value as the window's edit box commits it.
    const QString text = choice ? typed : list.committedText(displayRow, typed);
    if (const auto problem = list.entryProblem(displayRow, text))
        return *problem;
    list.markModified(displayRow);
    list.setValueByDisplayRow(displayRow, text);
    return {};
}

bool anyRowModified(ConfigurationListModel& list)
{
    for (int row = 0; row < list.displayRowCount(); ++row)
        if (list.isModified(row))
            return true;
    return false;
}

}  // namespace quenda
