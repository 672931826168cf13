#include "management/management_session_factory.h"

#include "common/console_state.h"
#include "inventory/device_inventory.h"
#include "settings/console_settings.h"
#include "settings/settings_lines.h"

namespace quenda {

namespace {

// The session's view of the console's shared flags.
class SharedManagementState final : public QObject, public ManagementState {
public:
    explicit SharedManagementState(ConsoleState& state) : m_state(state) {}

    void setBusy(bool busy) override { m_state.busy.set(busy); }
    bool isProbeRunning() const override { return m_state.probeRunning.value(); }
    void setConfigurationStale(bool stale) override { m_state.configurationStale.set(stale); }
    void setMonitorStale(bool stale) override { m_state.monitorStale.set(stale); }
    bool isMonitorShown() const override { return m_state.lowerPane.isMonitorShown(); }

private:
    ConsoleState& m_state;
};

}  // namespace

std::unique_ptr<ManagementSession> makeManagementSession(ManagementParts parts, EngineTimings timings,
                                                         TransactionIdSource transactionIds, QObject* parent)
{
    auto* state = new SharedManagementState(parts.state);
    const ConsoleSettings& settings = parts.settings;
    ManagementContext context{parts.inventory.devices(),
                              parts.inventory.credentialSlots(),
                              parts.inventory.deviceList(),
                              parts.prompter,
                              parts.workingDirectory,
                              [&settings] { return monitorIntervalSeconds(settings.lines()[SettingMonitorInterval]); },
                              *state};
    auto session = std::make_unique<ManagementSession>(std::move(context), timings, std::move(transactionIds), parent);
    state->setParent(session.get());
    return session;
}

}  // namespace quenda
