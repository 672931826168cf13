#pragma once

#include <memory>

namespace quenda {

class DeviceList;
class LowerPaneState;
class ManagementSession;
class MonitorPane;
class MonitorStarter;
class Prompter;
class Shell;
class StateFlag;
class WorkingDirectory;

// What the monitor pane works with.
struct MonitorParts {
    ManagementSession& session;
    std::shared_ptr<MonitorStarter> starter;
    DeviceList& devices;
    Prompter& prompter;
    const WorkingDirectory& directory;
    const LowerPaneState& lowerPane;
    StateFlag& monitorPortSelected;
    StateFlag& diagnosisOpen;
};

// Wires the monitor pane into the main window: the start checks when the monitor button is
// pressed, the activation each time the pane is shown or the device list asks for a
// refresh, stopping when the configuration view comes back, the row selection, the context
// menu (Diagnosis, Options), the Diagnosis command and the one Diagnosis window.
MonitorPane* installMonitor(Shell& shell, MonitorPane* pane, MonitorParts parts);

}  // namespace quenda
