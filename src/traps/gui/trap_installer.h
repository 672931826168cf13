#pragma once

namespace quenda {

class CFVTrap;
class CMainFrame;
class Console;
class TrapService;

struct TrapInstallation {
    CFVTrap* pane = nullptr;
    // Its restartReceiver(bool enabled, QString community) slot takes the Options dialog's choice.
    TrapService* service = nullptr;
};

// Puts the trap pane into the main window's "Trap" dock and starts the trap receiver as the
// settings and the start-up check allow; received traps go to the pane. The Log menu's
// "SNMP Trap" command opens the trap log dialog.
TrapInstallation installTraps(CMainFrame& frame, Console& console);

}  // namespace quenda
