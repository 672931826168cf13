/*
 * Builds the trap pane, the trap service and the notification parts, then connects the receiver's
 * batches to each of them. Sender addresses become device names by a scan of the device table. The
 * receiver starts last, from the settings' lines and the start-up check, and restarts whenever
 * those settings change.
 */
#include "traps/gui/trap_installer.h"

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>

#include "inventory/device_table.h"
#include "traps/gui/trap_notifier.h"
#include "traps/gui/unseen_traps.h"

#include "app/gui/command_registry.h"
#include "app/gui/shell.h"
#include "settings/console_settings.h"
#include "settings/trap_notice_setting.h"
#include "traps/gui/trap_log_dialog.h"
#include "traps/gui/trap_pane.h"
#include "traps/trap_service.h"

namespace quenda {

TrapInstallation installTraps(Shell& shell, TrapParts parts)
{
    auto* pane = new TrapPane;
    shell.panes().setPaneWidget(Pane::Trap, pane);
    // Parented to the main window, so it lives as long as the window; default receiver options are
    // used.
    auto* service = new TrapService(parts.devices, parts.directory, parts.prompter, TrapReceiverOptions{}, shell.window());
    QObject::connect(&service->receiver(), &TrapReceiver::trapsReceived, pane, &TrapPane::addTraps);
    QObject::connect(&service->receiver(), &TrapReceiver::trapsDropped, pane, &TrapPane::showDropped);

    // Entries, notifications and the unseen count name the sending device where the table knows it.
    const auto senderNames = [&devices = parts.devices](const QString& address) {
        const std::string ip = address.toStdString();
        for (int row = 0; row < devices.count(); ++row)
            if (devices.field(row, ColIp) == ip)
                return QString::fromStdString(devices.field(row, ColName));
        return QString();
    };
    pane->setSenderNames(senderNames);
    auto* window = qobject_cast<QMainWindow*>(shell.window());
    // A window that is not a QMainWindow gives no status bar to count into.
    auto* unseen = new UnseenTraps(pane, window ? window->statusBar() : nullptr, pane);
    auto* notifier = new TrapNotifier(qApp->windowIcon(), senderNames, TrapNotifier::kQuietMs, pane);
    QObject::connect(&service->receiver(), &TrapReceiver::trapsReceived, unseen,
                     [unseen](const std::vector<TrapRecord>& records) { unseen->add(static_cast<int>(records.size())); });
    QObject::connect(&service->receiver(), &TrapReceiver::trapsReceived, notifier, &TrapNotifier::notify);
    if (TrapNoticeSetting* notices = parts.notices) {
        // The current value is applied at once; later changes follow through the signal.
        notifier->setEnabled(notices->isEnabled());
        QObject::connect(notices, &TrapNoticeSetting::changed, notifier, &TrapNotifier::setEnabled);
    }
    // A click on the notification or the tray icon shows the pane.
    QObject::connect(notifier, &TrapNotifier::activated, pane, [&shell] {
        shell.panes().setPaneShown(Pane::Trap, true);
        if (QWidget* frame = shell.window()) {
            frame->raise();
            frame->activateWindow();
        }
    });

    CommandRegistry& commands = shell.commands();
    commands.registerCommand(
        CommandId::LogSnmpTrap,
        [&shell, &devices = parts.devices, &directory = parts.directory, &prompter = parts.prompter] {
            // A fresh modal dialog each time, destroyed when exec returns.
            TrapLogDialog dialog(directory, prompter, devices, shell.window());
            dialog.exec();
        },
        commands.tableRule(CommandId::LogSnmpTrap));
    // The pane's check mark shows and hides it (see the main window).
    commands.registerCommand(CommandId::ViewTrapReceiver, {}, commands.tableRule(CommandId::ViewTrapReceiver));

    service->startFromSettings(parts.settings.lines(), parts.serviceStarted);
    // Each change of the receiver settings restarts the receiver with them.
    QObject::connect(&parts.settings, &ConsoleSettings::trapReceiverChanged, service, &TrapService::restartReceiver);
    return {pane, service, notifier, unseen};
}

}  // namespace quenda
