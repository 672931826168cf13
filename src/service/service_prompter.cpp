/*
 * Lets shared code prompt a service with no person present: messages go to the log, questions are
 * answered from the flags set by setWriteConfirmed, and credential prompts get no answer.
 */
#include "service/service_prompter.h"

#include <ostream>

namespace quenda {

void ServicePrompter::showMessage(const std::string& caption, const std::string& text, MessageIcon)
{
    m_log << '[' << caption << "] " << text << std::endl;
}

Answer ServicePrompter::ask(QuestionId id, const std::string&, const std::string&, QuestionButtons buttons, MessageIcon)
{
    const bool yes = (m_writeConfirmed && (id == QuestionId::SetConfirm || id == QuestionId::RebootConfirm)) ||
                     (m_rebootAfterSet && id == QuestionId::RebootAfterSet);
    // The same decision is given in whichever pair of buttons was asked for: Ok/Cancel, otherwise
    // Yes/No.
    if (buttons == QuestionButtons::OkCancel)
        return yes ? Answer::Ok : Answer::Cancel;
    return yes ? Answer::Yes : Answer::No;
}

std::optional<Credentials> ServicePrompter::askCredentials(const CredentialPrompt&)
{
    return std::nullopt;
}

}  // namespace quenda
