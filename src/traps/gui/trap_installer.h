#pragma once

namespace quenda {

class ConsoleSettings;
class DeviceTable;
class Prompter;
class Shell;
class TrapPane;
class TrapNoticeSetting;
class TrapNotifier;
class TrapService;
class UnseenTraps;
class WorkingDirectory;

// What the trap receiver works with.
struct TrapParts {
    DeviceTable& devices;
    const WorkingDirectory& directory;
    Prompter& prompter;
    // Their trap receiver lines start it; the Options dialog's change restarts it.
    ConsoleSettings& settings;
    // The start-up check found the trap port free.
    bool serviceStarted = false;
    // Whether new traps pop up as desktop notifications (always, when none is given).
    TrapNoticeSetting* notices = nullptr;
};

struct TrapInstallation {
    TrapPane* pane = nullptr;
    TrapService* service = nullptr;
    TrapNotifier* notifier = nullptr;
    UnseenTraps* unseen = nullptr;
};

// Puts the trap pane into the main window's "Trap" dock and starts the trap receiver as the
// settings and the start-up check allow; received traps go to the pane, to the desktop
// notifications and, while the pane is hidden, to the count of unseen traps. Registers the Log
// menu's "SNMP Trap" (the trap log dialog) and the rule of View > Trap Receiver.
TrapInstallation installTraps(Shell& shell, TrapParts parts);

}  // namespace quenda
