/*
 * Runs the start-up decision: only an enabled receiver is probed, and only a failed probe leads to
 * the question.
 */
#include "traps/trap_service_check.h"

namespace quenda {

TrapServiceState TrapServiceCheck::run(const SettingsLines& settings) const
{
    TrapServiceState state;
    if (settings[SettingTrapReceiver] != "Enable")
        return state;
    if (m_canBindTrapPort()) {
        state.serviceStarted = true;
        return state;
    }
    const Answer answer = m_prompter.ask(QuestionId::TrapService, "", "Do you use the trap-receiver of the manager?",
                                         QuestionButtons::YesNo, MessageIcon::Question);
    if (answer == Answer::Yes) {
        m_prompter.showMessage("", "Not found SNMP-Service!\nInstall the SNMP-Service.", MessageIcon::None);
    } else if (!m_file.disableTrapReceiverLine()) {
        m_prompter.showMessage("Error", "Cannot rewrite " + m_file.path(), MessageIcon::Error);
    }
    return state;
}

}  // namespace quenda
