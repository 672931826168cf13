#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/prompter.h"

namespace quenda {

// How the command line answers what the window would ask.
struct PromptAnswers {
    bool assumeYes = false;     // --yes: questions answered OK/Yes
    bool acceptReboot = false;  // --reboot: the reboot question answered OK
    std::optional<Credentials> credentials;  // --user and the password, used at the first prompt
    // --trust-moved: stored credentials may go to the address a location report gave a
    // device (--yes does not answer that question).
    bool trustMoved = false;
};

// A --password-file that cannot be read.
struct PasswordFileError {
    std::string path;
};

// Takes the prompt answers out of a command's arguments (--yes, --reboot, --trust-moved, --user U,
// --password P, --password-file FILE) and leaves the rest. The password comes from
// --password, else from the first line of --password-file, else from environmentPassword
// (the QUENDA_PASSWORD variable). Throws PasswordFileError.
PromptAnswers takePromptAnswers(std::vector<std::string>& arguments,
                                const std::optional<std::string>& environmentPassword);

}  // namespace quenda
