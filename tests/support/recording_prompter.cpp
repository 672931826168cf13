/*
 * Appends one entry for each message, question or credential prompt. Questions and credential
 * prompts are answered from their queues in order, with a refusal once a queue is empty.
 */
#include "support/recording_prompter.h"

namespace quenda::test {

void RecordingPrompter::showMessage(const std::string& caption, const std::string& text, MessageIcon icon)
{
    m_entries.push_back({Kind::Message, caption, text, icon, false, std::nullopt, {}});
}

void RecordingPrompter::showFailure(const std::string& caption, const std::string& text, MessageIcon icon,
                                    const std::string& cause)
{
    // Same Message kind as showMessage; only the cause tells a failure apart.
    m_entries.push_back({Kind::Message, caption, text, icon, false, std::nullopt, cause});
}

Answer RecordingPrompter::ask(QuestionId id, const std::string& caption, const std::string& text, QuestionButtons buttons,
                              MessageIcon icon)
{
    m_entries.push_back({Kind::Question, caption, text, icon, false, id, {}});
    // With an empty queue, a Yes/No question gets No and any other buttons get Cancel.
    const Answer fallback = buttons == QuestionButtons::YesNo ? Answer::No : Answer::Cancel;
    if (m_answers.empty())
        return fallback;
    const Answer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

std::optional<Credentials> RecordingPrompter::askCredentials(const CredentialPrompt& prompt)
{
    // The text stays empty; the prompt's caption, refusal flag and filled-in user are what a test
    // can check.
    m_entries.push_back(
        {Kind::Credentials, prompt.caption, "", MessageIcon::None, prompt.refused, std::nullopt, {}, prompt.user});
    if (m_credentials.empty())
        return std::nullopt;
    auto credentials = m_credentials.front();
    m_credentials.pop_front();
    return credentials;
}

std::vector<RecordingPrompter::Entry> RecordingPrompter::messages() const
{
    std::vector<Entry> result;
    for (const Entry& entry : m_entries)
        if (entry.kind == Kind::Message)
            result.push_back(entry);
    return result;
}

}  // namespace quenda::test
