/*
 * Tests the texts of the device password dialog: a caption naming the device and its address, an
 * opening line that depends on whether the device refused the last login, and a check of the typed
 * ID and password that says whether to accept, which field to focus and what line to show.
 */
#include <gtest/gtest.h>

#include "inventory/password_prompt_rules.h"

namespace quenda {
namespace {

TEST(PasswordPromptRules, CaptionNamesTheDeviceAndItsAddress)
{
    EXPECT_EQ(passwordPromptCaption("QX_100", "10.0.0.7"), "[QX_100 : 10.0.0.7] Enter Device Password");
}

TEST(PasswordPromptRules, OpeningLineSaysWhetherTheDeviceRefused)
{
    // A first prompt gives a plain line; a refused login gives a warning line.
    EXPECT_EQ(openingPromptLine(false).text, "Incorrect password or unknown ID for the device :");
    EXPECT_FALSE(openingPromptLine(false).warning);
    EXPECT_EQ(openingPromptLine(true).text, "Authentication failed. Please, try again : ");
    EXPECT_TRUE(openingPromptLine(true).warning);
}

TEST(PasswordPromptRules, AsksForTheIdBeforeThePassword)
{
    struct Case {
        const char* user;
        const char* password;
        bool accepted;
        PromptField focus;
        const char* line;
    };
    // The ID is checked first, so an empty ID rejects with focus on the ID even when a password is
    // typed; a filled ID with an empty password moves focus to the password. Blank-only values
    // count as filled, accepted input gives no line and no focus, and the line is a warning
    // exactly when input is rejected.
    const Case cases[] = {
        {"", "", false, PromptField::User, "Please, fill the ID : "},
        {"", "pw", false, PromptField::User, "Please, fill the ID : "},
        {"admin", "", false, PromptField::Password, "Please, fill the password : "},
        {"admin", "pw", true, PromptField::None, ""},
        {" ", " ", true, PromptField::None, ""},
    };
    for (const Case& c : cases) {
        const PromptCheck check = checkPromptInput(c.user, c.password);
        EXPECT_EQ(check.accepted, c.accepted) << c.user << "/" << c.password;
        EXPECT_EQ(check.focus, c.focus) << c.user << "/" << c.password;
        EXPECT_EQ(std::string(check.line.text), c.line) << c.user << "/" << c.password;
        EXPECT_EQ(check.line.warning, !c.accepted);
    }
}

}  // namespace
}  // namespace quenda
