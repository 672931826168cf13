#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/prompter.h"

namespace quenda {

// The prompter of a command on several devices: the confirmations each device's operation asks
// (Set Confirm, the reboot question, the reboot after a set) are answered once, for the first
// device, and that answer holds for the others. Everything else, password prompts included,
// goes to the person as usual, except plain information (a reboot reporting completion):
// the result of each device is shown at the end instead of a box per device.
class FleetPrompter final : public Prompter {
public:
    explicit FleetPrompter(Prompter& person) : m_person(person) {}

    // Answers the question from now on without asking (a confirmation given for the whole
    // fleet beforehand).
    void answer(QuestionId id, Answer given) { m_answers[id] = given; }

    void showMessage(const std::string& caption, const std::string& text, MessageIcon icon) override
    {
        if (icon == MessageIcon::Information)
            m_heldBack.push_back(text);
        else
            m_person.showMessage(caption, text, icon);
    }
    // The information not shown.
    const std::vector<std::string>& heldBack() const { return m_heldBack; }
    void showFailure(const std::string& caption, const std::string& text, MessageIcon icon,
                     const std::string& cause) override
    {
        m_person.showFailure(caption, text, icon, cause);
    }
    void reportUnreadableFile(const std::string& caption, const std::string& text) override
    {
        m_person.reportUnreadableFile(caption, text);
    }
    Answer ask(QuestionId id, const std::string& caption, const std::string& text, QuestionButtons buttons,
               MessageIcon icon) override;
    std::optional<Credentials> askCredentials(const CredentialPrompt& prompt) override
    {
        return m_person.askCredentials(prompt);
    }
    bool reviewChanges(const std::vector<ReviewedChange>& changes) override { return m_person.reviewChanges(changes); }

private:
    Prompter& m_person;
    std::map<QuestionId, Answer> m_answers;
    std::vector<std::string> m_heldBack;
};

}  // namespace quenda
