#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "cli/prompt_options.h"
#include "common/prompter.h"

namespace quenda {

// Message boxes as "[CAPTION] TEXT" blocks on stderr; questions answered from the options,
// else asked on the terminal when there is one, else answered Cancel/No.
class StderrPrompter final : public Prompter {
public:
    // inputFd: the terminal behind in, whose echo is turned off while a password is typed
    // (-1: none).
    StderrPrompter(PromptAnswers answers, std::ostream& err, std::istream& in, bool interactive, int inputFd = -1);
    // The given password is wiped from memory.
    ~StderrPrompter() override;
    StderrPrompter(const StderrPrompter&) = delete;
    StderrPrompter& operator=(const StderrPrompter&) = delete;

    void showMessage(const std::string& caption, const std::string& text, MessageIcon icon) override;
    // The message block, then the cause on a line of its own: "quenda: CAUSE".
    void showFailure(const std::string& caption, const std::string& text, MessageIcon icon,
                     const std::string& cause) override;
    // The message block; the run then ends with a failure status.
    void reportUnreadableFile(const std::string& caption, const std::string& text) override;
    Answer ask(QuestionId id, const std::string& caption, const std::string& text, QuestionButtons buttons,
               MessageIcon icon) override;
    std::optional<Credentials> askCredentials(const CredentialPrompt& prompt) override;

    // --user and the password answer the next password prompt again (the first one of the
    // next device, when a command works through several).
    void offerGivenCredentialsAgain() { m_credentialsUsed = false; }

    // The question after a set whether to reboot now is answered OK from here on (a command
    // whose confirmation already covered the reboot).
    void acceptRebootAfterSet() { m_answers.acceptReboot = true; }

    // A file that exists could not be read during the run.
    bool reportedUnreadableFile() const { return m_unreadableFile; }

    // Writes a dialog status line (Probe, Quick Connect, password prompt message line).
    void statusLine(const std::string& text);

private:
    std::optional<std::string> readLine(const std::string& question);
    // Asks for one field of the password prompt; false when nothing can be read.
    bool readField(std::string_view label, std::string& value, bool hidden = false);

    PromptAnswers m_answers;
    std::ostream& m_err;
    std::istream& m_in;
    bool m_interactive;
    int m_inputFd;
    bool m_credentialsUsed = false;
    bool m_unreadableFile = false;
};

}  // namespace quenda
