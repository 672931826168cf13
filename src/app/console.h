#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

#include "app/command_state.h"
#include "traps/trap_service_check.h"
#include "common/console_state.h"
#include "common/device_row.h"
#include "common/prompter.h"
#include "common/working_directory.h"
#include "inventory/device_inventory.h"
#include "management/management_session_factory.h"
#include "settings/console_settings.h"

namespace quenda {

// The state of the console that lives for the whole run, apart from any widget: working
// directory, settings lines, trap-receiver availability, the shared flags, the device table
// with its credential slots and flows. The composition root owns it and hands each subsystem
// the parts it uses.
class Console final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Console)

public:
    Console(WorkingDirectory directory, Prompter& prompter,
            TrapServiceCheck::PortProbe canBindTrapPort = {}, QObject* parent = nullptr);

    // Reads "settings.txt" and checks the trap receiver, in that order.
    void start();
    void readSettings();
    void checkTrapService();

    const WorkingDirectory& workingDirectory() const { return m_directory; }
    Prompter& prompter() { return m_prompter; }
    const SettingsLines& settings() const { return m_settings.lines(); }
    // The settings with the Options dialog's Set and the signals of what it changed.
    ConsoleSettings& consoleSettings() { return m_settings; }
    const TrapServiceState& trapService() const { return m_trapService; }

    // The shared flags, each with its change signal; the accessors below are shorthands.
    ConsoleState& state() { return m_state; }
    const ConsoleState& state() const { return m_state; }
    bool isBusy() const { return m_state.busy.value(); }
    void setBusy(bool busy) { m_state.busy.set(busy); }
    LowerPane lowerPane() const { return m_state.lowerPane.value(); }
    void setLowerPane(LowerPane pane) { m_state.lowerPane.set(pane); }
    void setMonitorStale(bool stale) { m_state.monitorStale.set(stale); }
    void setMonitorPortSelected(bool selected) { m_state.monitorPortSelected.set(selected); }
    bool isDeleting() const { return m_state.deleting.value(); }
    bool isProbeRunning() const { return m_state.probeRunning.value(); }
    void setProbeRunning(bool running) { m_state.probeRunning.set(running); }

    // The device table; its selected row is the selected device everywhere.
    DeviceInventory& inventory() { return m_inventory; }
    DeviceTable& devices() { return m_inventory.devices(); }
    const DeviceTable& devices() const { return m_inventory.devices(); }
    // The selected row's fields, or nullptr when nothing is selected.
    const DeviceRow* selectedDevice() const { return m_inventory.selectedDevice(); }
    CredentialSlotTable& credentialSlots() { return m_inventory.credentialSlots(); }
    DeviceList& deviceList() { return m_inventory.deviceList(); }

    CommandContext commandContext() const;
    // What a management session on this console works on.
    ManagementParts managementParts() { return {m_inventory, m_prompter, m_directory, m_settings, m_state}; }

    // Steps run in order when the console shuts down (before the window state is saved).
    void addShutdownStep(std::function<void()> step);
    void shutDown();

signals:
    void stateChanged();
    void lowerPaneChanged(quenda::LowerPane pane);

private:
    WorkingDirectory m_directory;
    Prompter& m_prompter;
    TrapServiceCheck::PortProbe m_canBindTrapPort;
    ConsoleSettings m_settings;
    TrapServiceState m_trapService;
    ConsoleState m_state;
    DeviceInventory m_inventory;
    std::vector<std::function<void()>> m_shutdownSteps;
    bool m_shutDown = false;
};

}  // namespace quenda
