#pragma once

#include <iosfwd>

#include "common/prompter.h"

namespace quenda {

// The service's prompter: every message is one "[CAPTION] TEXT" block in the log; there is no
// person to ask, so the confirmations of a write are answered Yes only while an authorised
// write runs, every other question No, and password prompts are cancelled (the service
// polls with stored credentials only).
class ServicePrompter final : public Prompter {
public:
    explicit ServicePrompter(std::ostream& log) : m_log(log) {}

    // While set, the confirmations of a set and of a reboot are answered Yes; the question
    // whether to reboot after a set is answered as rebootAfterSet says.
    void setWriteConfirmed(bool confirmed, bool rebootAfterSet = false)
    {
        m_writeConfirmed = confirmed;
        m_rebootAfterSet = confirmed && rebootAfterSet;
    }

    void showMessage(const std::string& caption, const std::string& text, MessageIcon icon) override;
    Answer ask(QuestionId id, const std::string& caption, const std::string& text, QuestionButtons buttons,
               MessageIcon icon) override;
    std::optional<Credentials> askCredentials(const CredentialPrompt& prompt) override;

private:
    std::ostream& m_log;
    bool m_writeConfirmed = false;
    bool m_rebootAfterSet = false;
};

}  // namespace quenda
