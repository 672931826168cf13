#pragma once

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/working_directory.h"
#include "management/configuration_load.h"
#include "management/gui/fleet_result_dialog.h"
#include "protocol/request_engine.h"

namespace quenda {

class ConfigurationFileChooser;
class ConsoleSettings;
class DeviceListPane;
class DeviceTable;
class Prompter;
class Shell;

// What the commands on the chosen devices work with.
struct FleetParts {
    DeviceListPane& pane;
    DeviceTable& devices;
    Prompter& prompter;
    WorkingDirectory directory;
    const ConsoleSettings& settings;
    EngineTimings timings;
    // Where "Load into chosen devices..." asks for the saved configuration and the exports
    // for the file to write; file dialogs when empty.
    std::shared_ptr<ConfigurationFileChooser> configurationChooser;
};

// The commands on several devices of the device list, at the end of its context menu:
// "Load into chosen devices..." (one saved configuration into each chosen device, with the
// rules and results of `quenda load FILE.CNF DEVICE...`), "Reboot chosen devices" (one
// question naming the count, then the reboot of each), "Export chosen devices..." and "Export
// all devices..." (CSV or JSON as `quenda list` writes them). Load and Reboot run on a session
// of their own with a copy of the device table, one device after another, with a progress
// dialog that can stop them; the window stays live. Their results show in a table.
class FleetCommands final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FleetCommands)

public:
    static constexpr auto kRebootCaption = "Reboot";
    static std::string rebootQuestion(int count);

    FleetCommands(Shell& shell, FleetParts parts);

    void loadIntoChosen();
    void rebootChosen();
    void exportDevices(bool chosenOnly);
    // The result table of the last Load or Reboot while it is open.
    FleetResultDialog* resultDialog() const { return m_results; }

signals:
    // A Load or Reboot has shown its results.
    void finished();

private:
    enum class Kind { Load, Reboot };
    void run(Kind kind, const SavedConfigurationFile& saved);
    ConfigurationFileChooser& chooser();

    Shell& m_shell;
    FleetParts m_parts;
    QPointer<FleetResultDialog> m_results;
    bool m_running = false;
};

void installFleetCommands(Shell& shell, FleetParts parts);

}  // namespace quenda
