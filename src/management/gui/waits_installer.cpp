/*
 * Builds the progress tracker and the reboot follower that the management engine feeds, and hooks
 * them to the status bar when one is given. Both objects read the console's current selection each
 * time they need a device name or a follow target, not once at install time. The Assign IP Address
 * command is then added; its AddressAssignment gets the same follower, and its dialog gets steps
 * from the same progress object, so the status bar and the dialog report one shared wait.
 * installWaits returns the two objects, whose lifetime belongs to the window, or to the shell when
 * there is no window.
 */
#include "management/gui/waits_installer.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>

#include "app/console.h"
#include "app/gui/command_registry.h"
#include "app/gui/progress_indicator.h"
#include "app/gui/shell.h"
#include "inventory/device_list.h"
#include "inventory/gui/device_list_pane.h"
#include "management/address_assignment.h"
#include "management/gui/assign_address_dialog.h"
#include "management/management_session.h"
#include "management/operation_progress.h"
#include "management/reboot_follow.h"

namespace quenda {

namespace {

// The registered handler keeps references to shell, console and progress, so all three must
// outlive the command.
void installAssignCommand(Shell& shell, Console& console, ManagementSession& session, RebootFollow& follow,
                          OperationProgress& progress)
{
    CommandRegistry& commands = shell.commands();
    const CommandInfo info{CommandId::AssignAddress, "&Device", "", "Assign &IP Address...", "", "",
                           "Give the selected device a new address, reboot it and follow it there",
                           "Assign IP Address"};
    // Placed in no menu that follows additions (the Device menu stays as it is): offered in
    // the device list's popup menu, after Reboot.
    QAction* action = commands.addCommand(info, CommandId::AssignAddress);
    // Without an action, neither the popup entry nor the handler is installed.
    if (!action)
        return;
    if (auto* devicePane = shell.window() ? shell.window()->findChild<DeviceListPane*>() : nullptr) {
        if (QMenu* popup = devicePane->contextMenu()) {
            const QList<QAction*> items = popup->actions();
            const qsizetype reboot = items.indexOf(commands.action(CommandId::Reboot));
            // With popup actions [Get, Reboot, Properties], Reboot is at index 1 and the action
            // goes before items[2], right after Reboot. When Reboot is missing or last,
            // insertAction gets nullptr and the action is appended at the end.
            popup->insertAction(reboot >= 0 && reboot + 1 < items.size() ? items[reboot + 1] : nullptr, action);
        }
    }
    // One assignment serves every run of the command, so a second trigger can find it still
    // running.
    auto* assignment = new AddressAssignment(session, console.deviceList(), follow, shell.window());
    assignment->setObjectName("AddressAssignment");
    commands.registerCommand(
        CommandId::AssignAddress,
        [&shell, &console, assignment, &progress] {
            const DeviceRow* device = console.selectedDevice();
            // Nothing happens with no selection or while an assignment is in progress, so only one
            // dialog drives the assignment at a time.
            if (!device || assignment->isRunning())
                return;
            AssignAddressDialog dialog(QString::fromStdString(device->field(ColName)),
                                       QString::fromStdString(device->field(ColIp)),
                                       [assignment](const IpAssignment& wanted) { return assignment->start(wanted); },
                                       shell.window());
            // Progress text reaches the dialog only while both the operation and the dialog are
            // running. The connection is removed after exec returns, before the dialog on the
            // stack is destroyed.
            const QMetaObject::Connection steps = QObject::connect(&progress, &OperationProgress::changed, &dialog,
                                                                   [&dialog, &progress] {
                                                                       if (progress.isRunning() && dialog.isRunning())
                                                                           dialog.showStep(progress.text());
                                                                   });
            QObject::connect(assignment, &AddressAssignment::finished, &dialog, &AssignAddressDialog::showOutcome);
            dialog.exec();
            QObject::disconnect(steps);
        },
        commands.tableRule(CommandId::AssignAddress));
}

}  // namespace

WaitsInstallation installWaits(Shell& shell, Console& console, ManagementSession& session, QStatusBar* statusBar)
{
    // static_cast gives both branches of the conditional the same QObject* type.
    QObject* owner = shell.window() ? static_cast<QObject*>(shell.window()) : &shell;
    auto* progress = new OperationProgress(session.engine(), owner);
    progress->setObjectName("OperationProgress");
    // The device the progress names is the one the request went to.
    progress->setDeviceNameSource([&console] {
        const DeviceRow* device = console.selectedDevice();
        return device ? QString::fromStdString(device->field(ColName)) : QString();
    });
    auto* follow = new RebootFollow(
        session.engine(),
        [&console]() -> std::optional<FollowTarget> {
            const DeviceRow* device = console.selectedDevice();
            // No selection gives no target, so there is nothing to follow.
            return device ? std::optional(followTargetOf(*device)) : std::nullopt;
        },
        {}, owner);
    follow->setObjectName("RebootFollow");
    follow->setProgress(progress);
    if (statusBar) {
        auto* indicator = new ProgressIndicator(*progress, statusBar);
        // Only the outcome text is shown; the target, flag and address passed with it are ignored
        // here.
        QObject::connect(follow, &RebootFollow::followed, indicator,
                         [indicator](const FollowTarget&, bool, const QHostAddress&, const QString& text) {
                             indicator->showOutcome(text);
                         });
    }
    installAssignCommand(shell, console, session, *follow, *progress);
    return {progress, follow};
}

}  // namespace quenda
