/*
 * Adapts the console to the state interface a management session calls, each method forwarding to
 * the console. It also builds a session over the console's device table, credentials, device list,
 * prompter, directory and settings.
 */
#include "app/console_management.h"

#include "app/console.h"
#include "settings/settings_lines.h"

namespace quenda {

ConsoleManagementState::ConsoleManagementState(Console& console, QObject* parent)
    : QObject(parent), m_console(console)
{
}

void ConsoleManagementState::setBusy(bool busy)
{
    m_console.setBusy(busy);
}

bool ConsoleManagementState::isProbeRunning() const
{
    return m_console.isProbeRunning();
}

void ConsoleManagementState::setConfigurationStale(bool stale)
{
    m_console.setConfigurationStale(stale);
}

void ConsoleManagementState::setMonitorStale(bool stale)
{
    m_console.setMonitorStale(stale);
}

bool ConsoleManagementState::isMonitorShown() const
{
    return m_console.isMonitorShown();
}

std::unique_ptr<ManagementSession> makeManagementSession(Console& console, EngineTimings timings,
                                                         TransactionIdSource transactionIds, QObject* parent)
{
    // The adapter is created without a parent and reparented to the session below, so it lives as
    // long as the session that holds a reference to it.
    auto* state = new ConsoleManagementState(console);
    // The monitor interval is read through a lambda each time it is asked for, so it always
    // reflects the current settings line. The lambda holds the console by reference.
    ManagementContext context{console.devices(),
                              console.credentialSlots(),
                              console.deviceList(),
                              console.prompter(),
                              console.workingDirectory(),
                              [&console] { return monitorIntervalSeconds(console.settings()[SettingMonitorInterval]); },
                              *state};
    auto session = std::make_unique<ManagementSession>(std::move(context), timings, std::move(transactionIds), parent);
    state->setParent(session.get());
    return session;
}

}  // namespace quenda
