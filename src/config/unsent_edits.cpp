/*
 * Before anything replaces the list's values, counts the rows with unsent edits and asks whether
 * to discard them. Only a Yes clears the modified marks and allows the change.
 */
#include "config/unsent_edits.h"

#include "common/prompter.h"
#include "config/configuration_list_model.h"

namespace quenda {

std::string UnsentEdits::questionText(int count)
{
    // One edit gives "1 changed value has ... Discard it?"; three give "3 changed values have ...
    // Discard them?".
    const bool one = count == 1;
    return std::to_string(count) + (one ? " changed value has" : " changed values have") +
           " not been sent to the device with Set.\nDiscard " + (one ? "it" : "them") +
           "? (No keeps the values shown.)";
}

bool UnsentEdits::mayDiscard(ConfigurationListModel& list, Prompter& prompter)
{
    const int count = list.modifiedRowCount();
    if (count == 0)
        return true;
    // Any answer other than Yes keeps both the edits and their marks.
    if (prompter.ask(QuestionId::EditsDiscard, kCaption, questionText(count), QuestionButtons::YesNo,
                     MessageIcon::Question) != Answer::Yes)
        return false;
    list.clearAllModifiedMarks();
    return true;
}

}  // namespace quenda
