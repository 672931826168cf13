#pragma once

namespace quenda {

class ConsoleSettings;
class Shell;
class TrapNoticeSetting;
class WorkingDirectory;

// Registers Options: the Options dialog (Device menu, the panes' context menus and the toolbar
// share the one action). What Set changes reaches the trap receiver, the locating server and
// the monitor through the signals of ConsoleSettings; the trap notifications choice (when
// given) through TrapNoticeSetting.
void installOptions(Shell& shell, ConsoleSettings& settings, const WorkingDirectory& directory,
                    TrapNoticeSetting* trapNotices = nullptr);

}  // namespace quenda
