/*
 * Registers the Probe and Quick Connect commands, each opening its modal dialog over the shell's
 * window. Each run gets a fresh device-table sink, and both dialogs report probing through one
 * hook that sets the shared StateFlag.
 */
#include "discovery/gui/discovery_installer.h"

#include "app/gui/command_registry.h"
#include "app/gui/shell.h"
#include "common/console_state.h"
#include "discovery/device_table_sink.h"
#include "discovery/gui/probe_dialog.h"
#include "discovery/gui/quick_connect_dialog.h"

namespace quenda {

void installDiscovery(Shell& shell, DeviceTable& devices, Prompter& prompter, StateFlag& probeRunning)
{
    // The hook holds the flag by reference, and each command copies the hook. Shell, devices,
    // prompter and flag must therefore outlive every registered command.
    const ProbeRunningHook running = [&probeRunning](bool on) { probeRunning.set(on); };
    CommandRegistry& commands = shell.commands();
    commands.registerCommand(
        CommandId::Probe,
        [&shell, &devices, &prompter, running] {
            DeviceTableSink table(devices);
            ProbeDialog dialog(prompter, running, table, {}, shell.window());
            dialog.exec();
        },
        commands.tableRule(CommandId::Probe));
    commands.registerCommand(
        CommandId::QuickConnect,
        [&shell, &devices, &prompter, running] {
            DeviceTableSink table(devices);
            QuickConnectDialog dialog(prompter, running, table, {}, shell.window());
            dialog.exec();
        },
        commands.tableRule(CommandId::QuickConnect));
}

}  // namespace quenda
