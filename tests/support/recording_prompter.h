#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "common/prompter.h"

namespace quenda::test {

// Answers questions and password prompts from a script and records everything asked, so
// a test can check the exact caption and text the user would have seen.
class RecordingPrompter final : public Prompter {
public:
    enum class Kind { Message, Question, Credentials };
    struct Entry {
        Kind kind;
        std::string caption;
        std::string text;
        MessageIcon icon = MessageIcon::None;
        bool refused = false;  // credential prompts: opened after a refusal
        std::optional<QuestionId> question;  // questions: which one
        std::string cause;     // failures: the cause shown beside the message
        std::string user{};    // credential prompts: the user name filled in
    };

    // Answers given to the next questions, in order; when none is left, Cancel/No.
    void queueAnswer(Answer answer) { m_answers.push_back(answer); }
    // Credentials typed at the next prompts, in order (nullopt: Cancel); none left: Cancel.
    void queueCredentials(std::optional<Credentials> credentials) { m_credentials.push_back(std::move(credentials)); }

    // Whether the next reviews of values about to be sent go on to send them, in order; when
    // none is left they do (as a console without a person).
    void queueReview(bool send) { m_reviewAnswers.push_back(send); }
    // The changes each review showed.
    const std::vector<std::vector<ReviewedChange>>& reviews() const { return m_reviews; }

    void showMessage(const std::string& caption, const std::string& text, MessageIcon icon) override;
    bool reviewChanges(const std::vector<ReviewedChange>& changes) override
    {
        m_reviews.push_back(changes);
        if (m_reviewAnswers.empty())
            return true;
        const bool send = m_reviewAnswers.front();
        m_reviewAnswers.pop_front();
        return send;
    }
    void showFailure(const std::string& caption, const std::string& text, MessageIcon icon,
                     const std::string& cause) override;
    Answer ask(QuestionId id, const std::string& caption, const std::string& text, QuestionButtons buttons,
               MessageIcon icon) override;
    std::optional<Credentials> askCredentials(const CredentialPrompt& prompt) override;

    const std::vector<Entry>& entries() const { return m_entries; }
    std::vector<Entry> messages() const;
    void clear() { m_entries.clear(); }

private:
    std::deque<Answer> m_answers;
    std::deque<std::optional<Credentials>> m_credentials;
    std::vector<Entry> m_entries;
    std::deque<bool> m_reviewAnswers;
    std::vector<std::vector<ReviewedChange>> m_reviews;
};

}  // namespace quenda::test
