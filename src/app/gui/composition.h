#pragma once

#include <memory>

#include "management/management_session.h"

namespace quenda {

class ConfigurationFileChooser;
class ConfigurationView;
class Console;
class MainWindow;
class MonitorPane;

// How a main window is put together; tests shorten the periods, script the file dialogs, or
// leave the management of devices out to try a pane's own wiring.
struct MainWindowOptions {
    EngineTimings timings;
    std::shared_ptr<ConfigurationFileChooser> fileChooser;  // file dialogs when empty
    bool manageDevices = true;
};

// The composition root of the desktop console: builds the main window over the console's
// state and plugs every subsystem into its shell, each with only the parts it uses. The
// subsystems' objects belong to the window.
std::unique_ptr<MainWindow> composeMainWindow(Console& console, MainWindowOptions options = {});

// The lower pane's views and the management session of a composed window.
ConfigurationView* configurationViewOf(const MainWindow& window);
MonitorPane* monitorPaneOf(const MainWindow& window);
ManagementSession& managementSessionOf(const MainWindow& window);

}  // namespace quenda
