/*
 * Builds the password prompt's caption and message lines and decides what "Ok" does with the typed
 * ID and password.
 */
#include "inventory/password_prompt_rules.h"

namespace quenda {

std::string passwordPromptCaption(std::string_view deviceName, std::string_view ipAddress)
{
    std::string caption = "[";
    caption += deviceName;
    caption += " : ";
    caption += ipAddress;
    caption += "] Enter Device Password";
    return caption;
}

PromptLine openingPromptLine(bool refused)
{
    return refused ? PromptLine{kPromptRefusedLine, true} : PromptLine{kPromptFirstLine, false};
}

PromptCheck checkPromptInput(std::string_view user, std::string_view password)
{
    // The ID is checked first, so with both fields empty the focus and the warning line go to the
    // ID.
    if (user.empty())
        return {false, PromptField::User, {kPromptFillIdLine, true}};
    if (password.empty())
        return {false, PromptField::Password, {kPromptFillPasswordLine, true}};
    return {true, PromptField::None, {}};
}

}  // namespace quenda
