#pragma once

#include <QString>

#include <functional>

#include "monitor/monitor_start_check.h"

namespace quenda {

class DeviceInventory;
class ManagementSession;
class Prompter;
struct ConsoleState;

// Starting and stopping the monitor of the selected device, the same for the window and the
// command line: the checks before the monitor is shown, and the steps each time it becomes
// the lower pane, up to the request for the port list.
class MonitorStarter final {
public:
    enum class Activation {
        Polling,       // the port list was asked for; polling follows
        NoCredentials, // no credentials are known: the table stays empty, nothing is sent
        Refused,       // a check failed: the lower pane should return to the configuration view
        NotSent,       // the request could not go out (the reason was shown)
    };

    MonitorStarter(DeviceInventory& inventory, Prompter& prompter, ConsoleState& state, ManagementSession& session);

    // The firmware version text the configuration view shows for the selected device.
    QString firmwareText() const;

    // The checks before the pane is shown, with their messages. An unknown firmware starts the
    // fetch of the device's configuration instead. Returns the verdict; only Allowed shows the
    // monitor.
    MonitorStartVerdict requestStart();

    // The steps each time the pane becomes the visible lower pane: monitoring stopped, the
    // Diagnosis window closed, the table emptied and its selection forgotten, then (with
    // credentials and passing checks) busy and the port list requested.
    Activation activate();

    // Kills the monitor's timers and closes the Diagnosis window.
    void stop();

private:
    DeviceInventory& m_inventory;
    Prompter& m_prompter;
    ConsoleState& m_state;
    ManagementSession& m_session;
};

}  // namespace quenda
