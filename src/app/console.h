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
#include "settings/settings_file.h"

namespace quenda {

// The state of the console that lives for the whole run, apart from any widget: working
// directory, settings lines, trap-receiver availability, busy state, the lower pane and its
// stale flags. The window and the command line both drive it; subsystems plug in here.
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
    const SettingsLines& settings() const { return m_settings; }
    const TrapServiceState& trapService() const { return m_trapService; }

    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);
    LowerPane lowerPane() const { return m_lowerPane; }
    void setLowerPane(LowerPane pane);
    void setConfigurationStale(bool stale);
    void setMonitorStale(bool stale);
    void setMonitorPortSelected(bool selected);
    bool isDeleting() const { return m_deleting; }
    void setDeleting(bool deleting) { m_deleting = deleting; }

    // The selected device row, as the device table reports it.
    const std::optional<DeviceRow>& selectedDevice() const { return m_selectedDevice; }
    void setSelectedDevice(std::optional<DeviceRow> row);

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
    SettingsLines m_settings;
    TrapServiceState m_trapService;
    bool m_busy = false;
    LowerPane m_lowerPane = LowerPane::Configuration;
    bool m_configurationStale = false;
    bool m_monitorStale = false;
    bool m_monitorPortSelected = false;
    bool m_deleting = false;
    std::optional<DeviceRow> m_selectedDevice;
    std::vector<std::function<void()>> m_shutdownSteps;
    bool m_shutDown = false;
};

}  // namespace quenda
