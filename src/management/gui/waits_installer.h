#pragma once

class QStatusBar;

namespace quenda {

class Console;
class ManagementSession;
class OperationProgress;
class RebootFollow;
class Shell;

// What the window shows of the waits of managing a device.
struct WaitsInstallation {
    OperationProgress* progress = nullptr;
    RebootFollow* follow = nullptr;
};

// The progress of reading, setting and rebooting in the status bar, the follow of every
// answered reboot until the device answers again ("Lab-4 back online after 12 s" in the status
// bar), and Device > "Assign IP Address..." with its dialog.
WaitsInstallation installWaits(Shell& shell, Console& console, ManagementSession& session, QStatusBar* statusBar);

}  // namespace quenda
