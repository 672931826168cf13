#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

#include "app/command_state.h"
#include "app/trap_service_check.h"
#include "common/device_row.h"
#include "common/prompter.h"
#include "common/working_directory.h"
#include "inventory/credential_slot_table.h"
#include "inventory/device_list.h"
#include "inventory/device_list_host.h"
#include "inventory/device_table.h"
#include "settings/console_settings.h"

namespace quenda {

// The state of the console that lives for the whole run, apart from any widget: working
// directory, settings lines, trap-receiver availability, busy state, the lower pane and its
// stale flags, the device table with its credential slots and flows. The window and the
// command line both drive it; subsystems plug in here.
class Console final : public QObject, public DeviceListHost {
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

    bool isBusy() const override { return m_busy; }
    void setBusy(bool busy);
    void clearBusy() override { setBusy(false); }
    LowerPane lowerPane() const { return m_lowerPane; }
    void setLowerPane(LowerPane pane);
    void setConfigurationStale(bool stale);
    void setMonitorStale(bool stale);
    void setMonitorPortSelected(bool selected);
    void setDiagnosisOpen(bool open);
    bool isMonitorShown() const override { return m_lowerPane == LowerPane::Monitor; }
    bool isDeleting() const override { return m_deleting; }
    void setDeleting(bool deleting) override { m_deleting = deleting; }
    // Set by the Probe and Quick Connect dialogs while they probe; monitor polls wait for it.
    bool isProbeRunning() const { return m_probeRunning; }
    void setProbeRunning(bool running) { m_probeRunning = running; }

    // The device table; its selected row is the selected device everywhere.
    DeviceTable& devices() { return m_devices; }
    const DeviceTable& devices() const { return m_devices; }
    // The selected row's fields, or nullptr when nothing is selected.
    const DeviceRow* selectedDevice() const { return m_devices.selectedDevice(); }
    CredentialSlotTable& credentialSlots() { return m_credentialSlots; }
    DeviceList& deviceList() { return m_deviceList; }

    CommandContext commandContext() const;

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
    bool m_busy = false;
    LowerPane m_lowerPane = LowerPane::Configuration;
    bool m_configurationStale = false;
    bool m_monitorStale = false;
    bool m_monitorPortSelected = false;
    bool m_diagnosisOpen = false;
    bool m_deleting = false;
    bool m_probeRunning = false;
    DeviceTable m_devices;
    CredentialSlotTable m_credentialSlots;
    DeviceList m_deviceList;
    std::vector<std::function<void()>> m_shutdownSteps;
    bool m_shutDown = false;
};

}  // namespace quenda
