#pragma once

#include <memory>

namespace quenda {

class CMainFrame;
class ConfigurationFileChooser;
class Console;
class ManagementSession;

// Wires the management of the selected device into the main window: the configuration view
// over the session's list, the Set and Reboot commands, the wait cursor while busy, the
// failure notice (at most one, focused again rather than duplicated), and the switch back
// to the configuration view after new credentials were entered while the monitor was shown.
void installManagement(CMainFrame& frame, Console& console, ManagementSession& session,
                       std::shared_ptr<ConfigurationFileChooser> fileChooser = {});

}  // namespace quenda
