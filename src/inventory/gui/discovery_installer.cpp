/*
 * Connects the main frame's commands to the two discovery dialogs, each run modally with the
 * console's prompter and a hook that passes the probe-running state to the console.
 */
#include "inventory/gui/discovery_installer.h"

#include "app/console.h"
#include "app/gui/main_window.h"
#include "inventory/device_table_sink.h"
#include "inventory/gui/probe_dialog.h"
#include "inventory/gui/quick_connect_dialog.h"

namespace quenda {

namespace {

ProbeRunningHook probeRunningOf(Console& console)
{
    return [&console](bool running) { console.setProbeRunning(running); };
}

}  // namespace

void installDiscovery(CMainFrame& frame, Console& console)
{
    QObject::connect(&frame, &CMainFrame::commandTriggered, &frame, [&frame, &console](CommandId id) {
        // A new sink over the device table is built on every command, even one that opens no
        // dialog, and it lives only while the dialog runs.
        DeviceTableSink table(console.devices());
        if (id == CommandId::Probe) {
            ProbeDialog dialog(console.prompter(), probeRunningOf(console), table, {}, &frame);
            dialog.exec();
        } else if (id == CommandId::QuickConnect) {
            QuickConnectDialog dialog(console.prompter(), probeRunningOf(console), table, {}, &frame);
            dialog.exec();
        }
    });
}

}  // namespace quenda
