/*
 * Wires a management session into the main window. The configuration view is given the console's
 * device list, prompter and working directory, plus callbacks that start Get and toggle port mode
 * on the session. Set and Reboot are registered with their table rules. Set runs only after the
 * user accepts the change review. Session signals open the configuration view, show or close one
 * failure notice, and the console's busy state drives a wait cursor on the frame.
 */
#include "app/gui/management_installer.h"

#include <QPointer>

#include "app/console.h"
#include "management/gui/failure_notice.h"
#include "app/gui/command_registry.h"
#include "app/gui/shell.h"
#include "management/management_session.h"
#include "config/gui/configuration_file_chooser.h"
#include "config/gui/configuration_view_installer.h"
#include "config/gui/edit_review_installer.h"

namespace quenda {

namespace {

void installFailureNotice(QWidget& frame, ManagementSession& session)
{
    // The pointer is shared by both lambdas. QPointer nulls itself when WA_DeleteOnClose deletes
    // the notice, so the next request builds a fresh one.
    auto notice = std::make_shared<QPointer<FailureNotice>>();
    QObject::connect(&session, &ManagementSession::failureNoticeRequested, &frame,
                     [&frame, notice](const QString& name, const QString& ip) {
                         // An existing notice is reused: it gets the new device and is raised and
                         // activated, so at most one exists at a time.
                         if (!*notice) {
                             *notice = new FailureNotice(&frame);
                             (*notice)->setAttribute(Qt::WA_DeleteOnClose);
                             (*notice)->setObjectName("FailureNotice");
                         }
                         (*notice)->setDevice(name, ip);
                         (*notice)->show();
                         (*notice)->raise();
                         (*notice)->activateWindow();
                     });
    // Does nothing when no notice is open or it has already been closed.
    QObject::connect(&session, &ManagementSession::failureNoticeClosed, &frame, [notice] {
        if (*notice)
            (*notice)->close();
    });
}

void installWaitCursor(QWidget& frame, Console& console)
{
    // Re-checked on every console state change. The cursor is set on the frame, so it covers every
    // child widget that does not set its own.
    QObject::connect(&console, &Console::stateChanged, &frame, [&frame, &console] {
        if (console.isBusy())
            frame.setCursor(Qt::WaitCursor);
        else
            frame.unsetCursor();
    });
}

}  // namespace

void installManagement(Shell& shell, ConfigurationView* view, Console& console, ManagementSession& session,
                       std::shared_ptr<ConfigurationFileChooser> fileChooser)
{
    QWidget& frame = *shell.window();
    ConfigurationRequests requests;
    // The lambdas hold the session by reference, so the session must outlive the configuration
    // view and the shell's commands.
    requests.requestGet = [&session](int argument) { session.requestOperation(Operation::Get, argument); };
    requests.setPortMode = [&session](bool on) { session.setPortMode(on); };
    installConfigurationView(shell, view,
                             ConfigurationParts{console.deviceList(), console.prompter(), console.workingDirectory()},
                             session.configurationList(), std::move(requests), std::move(fileChooser));

    CommandRegistry& commands = shell.commands();
    // The values about to be sent are shown for a last look first.
    commands.registerCommand(
        CommandId::Set,
        [&session, view, &prompter = console.prompter()] {
            // If the user declines the review, nothing is sent.
            if (reviewBeforeSet(editJournalOf(view), prompter))
                session.requestOperation(Operation::Set);
        },
        commands.tableRule(CommandId::Set));
    commands.registerCommand(CommandId::Reboot, [&session] { session.requestOperation(Operation::Reboot); },
                             commands.tableRule(CommandId::Reboot));
    QObject::connect(&session, &ManagementSession::configurationViewRequested, &shell,
                     [&shell] { shell.showConfigurationView(); });
    // The session is the context object, so this connection ends when the session is destroyed.
    QObject::connect(&console.deviceList(), &DeviceList::monitoringStopRequested, &session,
                     [&session] { session.stopMonitoring(); });
    installFailureNotice(frame, session);
    installWaitCursor(frame, console);
}

}  // namespace quenda
