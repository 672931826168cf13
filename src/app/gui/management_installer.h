#pragma once

#include <memory>

namespace quenda {

class ConfigurationFileChooser;
class ConfigurationView;
class Console;
class ManagementSession;
class Shell;

// Wires the management of the selected device into the main window: the configuration view
// over the session's list, the Set and Reboot commands (registered with the shell), the wait cursor while busy, the
// failure notice (at most one, focused again rather than duplicated), and the switch back
// to the configuration view after new credentials were entered while the monitor was shown.
void installManagement(Shell& shell, ConfigurationView* view, Console& console, ManagementSession& session,
                       std::shared_ptr<ConfigurationFileChooser> fileChooser = {});

}  // namespace quenda
