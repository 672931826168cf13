/*
 * Puts one person's answers in front of a fleet run: the first answer to each per-device
 * confirmation is kept and reused for the later devices.
 */
#include "management/fleet_prompter.h"

namespace quenda {

namespace {

bool isPerDeviceConfirmation(QuestionId id)
{
    return id == QuestionId::SetConfirm || id == QuestionId::RebootConfirm || id == QuestionId::RebootAfterSet;
}

}  // namespace

Answer FleetPrompter::ask(QuestionId id, const std::string& caption, const std::string& text, QuestionButtons buttons,
                          MessageIcon icon)
{
    if (const auto known = m_answers.find(id); known != m_answers.end())
        return known->second;
    const Answer given = m_person.ask(id, caption, text, buttons, icon);
    // Only these three confirmations are kept; password and other questions reach the person every
    // time.
    if (isPerDeviceConfirmation(id))
        m_answers[id] = given;
    return given;
}

}  // namespace quenda
