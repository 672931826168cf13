#pragma once

namespace quenda {

class CMainFrame;
class Console;

// Opens the Options dialog on the Options command (Device menu, the panes' context menus and
// the toolbar share the one action). What Set changes reaches the trap receiver, the locating
// server and the monitor through the signals of ConsoleSettings.
void installOptions(CMainFrame& frame, Console& console);

}  // namespace quenda
