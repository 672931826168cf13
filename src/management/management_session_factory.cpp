/*
 * Builds a management session from a console's parts. The inventory's devices, credential slots
 * and device list, the prompter, working directory and state go into a context. The session is
 * constructed from that context, then configuration history is attached to it before it is
 * returned.
 */
#include "management/management_session_factory.h"

#include "history/configuration_history.h"
#include "history/history_recorder.h"
#include "inventory/device_inventory.h"
#include "settings/console_settings.h"
#include "settings/settings_lines.h"

namespace quenda {

std::unique_ptr<ManagementSession> makeManagementSession(ManagementParts parts, EngineTimings timings,
                                                         TransactionIdSource transactionIds, QObject* parent)
{
    const ConsoleSettings& settings = parts.settings;
    ManagementContext context{parts.inventory.devices(),
                              parts.inventory.credentialSlots(),
                              parts.inventory.deviceList(),
                              parts.prompter,
                              parts.workingDirectory,
                              [&settings] { return monitorIntervalSeconds(settings.lines()[SettingMonitorInterval]); },
                              parts.state};
    auto session = std::make_unique<ManagementSession>(std::move(context), timings, std::move(transactionIds), parent);
    // Configuration history is attached only after construction, because it works on the finished
    // session.
    attachConfigurationHistory(*session, parts.inventory.devices(), parts.workingDirectory);
    return session;
}

}  // namespace quenda
