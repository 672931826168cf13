#include "traps/gui/trap_installer.h"

#include "app/gui/command_registry.h"
#include "app/gui/shell.h"
#include "settings/console_settings.h"
#include "traps/gui/trap_log_dialog.h"
#include "traps/gui/trap_pane.h"
#include "traps/trap_service.h"

namespace quenda {

TrapInstallation installTraps(Shell& shell, TrapParts parts)
{
    auto* pane = new TrapPane;
    shell.panes().setPaneWidget(Pane::Trap, pane);
    auto* service = new TrapService(parts.devices, parts.directory, parts.prompter, TrapReceiverOptions{}, shell.window());
    QObject::connect(&service->receiver(), &TrapReceiver::trapsReceived, pane, &TrapPane::addTraps);
    QObject::connect(&service->receiver(), &TrapReceiver::trapsDropped, pane, &TrapPane::showDropped);

    CommandRegistry& commands = shell.commands();
    commands.registerCommand(
        CommandId::LogSnmpTrap,
        [&shell, &devices = parts.devices, &directory = parts.directory, &prompter = parts.prompter] {
            TrapLogDialog dialog(directory, prompter, devices, shell.window());
            dialog.exec();
        },
        commands.tableRule(CommandId::LogSnmpTrap));
    // The pane's check mark shows and hides it (see the main window).
    commands.registerCommand(CommandId::ViewTrapReceiver, {}, commands.tableRule(CommandId::ViewTrapReceiver));

    service->startFromSettings(parts.settings.lines(), parts.serviceStarted);
    QObject::connect(&parts.settings, &ConsoleSettings::trapReceiverChanged, service, &TrapService::restartReceiver);
    return {pane, service};
}

}  // namespace quenda
