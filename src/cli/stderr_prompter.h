#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "common/prompter.h"

namespace quenda {

// How the command line answers what the window would ask.
struct PromptAnswers {
    bool assumeYes = false;     // --yes: questions answered OK/Yes
    bool acceptReboot = false;  // --reboot: the reboot question answered OK
    std::optional<Credentials> credentials;  // --user/--password, used at the first prompt
};

// Message boxes as "[CAPTION] TEXT" blocks on stderr; questions answered from the options,
// else asked on the terminal when there is one, else answered Cancel/No.
class StderrPrompter final : public Prompter {
public:
    StderrPrompter(PromptAnswers answers, std::ostream& err, std::istream& in, bool interactive);

    void showMessage(const std::string& caption, const std::string& text, MessageIcon icon) override;
    Answer ask(const std::string& caption, const std::string& text, QuestionButtons buttons,
               MessageIcon icon) override;
    std::optional<Credentials> askCredentials(const CredentialPrompt& prompt) override;

    // Writes a dialog status line (Probe, Quick Connect, password prompt message line).
    void statusLine(const std::string& text);

private:
    std::optional<std::string> readLine(const std::string& question);
    // Asks for one field of the password prompt; false when nothing can be read.
    bool readField(std::string_view label, std::string& value);

    PromptAnswers m_answers;
    std::ostream& m_err;
    std::istream& m_in;
    bool m_interactive;
    bool m_credentialsUsed = false;
};

}  // namespace quenda
