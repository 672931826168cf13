#pragma once

#include <string>
#include <string_view>

namespace quenda {

// Texts of the password prompt.
inline constexpr std::string_view kPromptFirstLine = "Incorrect password or unknown ID for the device :";
inline constexpr std::string_view kPromptRefusedLine = "Authentication failed. Please, try again : ";
inline constexpr std::string_view kPromptFillIdLine = "Please, fill the ID : ";
inline constexpr std::string_view kPromptFillPasswordLine = "Please, fill the password : ";
inline constexpr std::string_view kPromptUserLabel = "Connect As:";
inline constexpr std::string_view kPromptPasswordLabel = "Password:";

// "[name : ip] Enter Device Password"
std::string passwordPromptCaption(std::string_view deviceName, std::string_view ipAddress);

// The message line the prompt opens with, and whether it is drawn as a warning (red).
struct PromptLine {
    std::string_view text;
    bool warning = false;
};
PromptLine openingPromptLine(bool refused);

// What "Ok" does with the typed texts: the ID is asked for first, then the password.
enum class PromptField { None, User, Password };
struct PromptCheck {
    bool accepted = false;
    PromptField focus = PromptField::None;  // the field to fill when not accepted
    PromptLine line;
};
PromptCheck checkPromptInput(std::string_view user, std::string_view password);

}  // namespace quenda
