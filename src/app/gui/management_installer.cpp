#include "app/gui/management_installer.h"

#include <QPointer>

#include "app/console.h"
#include "app/gui/failure_notice.h"
#include "app/gui/main_window.h"
#include "management/management_session.h"
#include "config/gui/configuration_file_chooser.h"
#include "config/gui/configuration_view_installer.h"

namespace quenda {

namespace {

void installFailureNotice(CMainFrame& frame, ManagementSession& session)
{
    auto notice = std::make_shared<QPointer<FailureNotice>>();
    QObject::connect(&session, &ManagementSession::failureNoticeRequested, &frame,
                     [&frame, notice](const QString& name, const QString& ip) {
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
    QObject::connect(&session, &ManagementSession::failureNoticeClosed, &frame, [notice] {
        if (*notice)
            (*notice)->close();
    });
}

void installWaitCursor(CMainFrame& frame, Console& console)
{
    QObject::connect(&console, &Console::stateChanged, &frame, [&frame, &console] {
        if (console.isBusy())
            frame.setCursor(Qt::WaitCursor);
        else
            frame.unsetCursor();
    });
}

}  // namespace

void installManagement(CMainFrame& frame, Console& console, ManagementSession& session,
                       std::shared_ptr<ConfigurationFileChooser> fileChooser)
{
    ConfigurationRequests requests;
    requests.requestGet = [&session](int argument) { session.requestOperation(Operation::Get, argument); };
    requests.setPortMode = [&session](bool on) { session.setPortMode(on); };
    installConfigurationView(frame, console, session.configurationList(), std::move(requests), std::move(fileChooser));

    QObject::connect(&frame, &CMainFrame::commandTriggered, &session, [&session](CommandId id) {
        if (id == CommandId::Set)
            session.requestOperation(Operation::Set);
        else if (id == CommandId::Reboot)
            session.requestOperation(Operation::Reboot);
    });
    QObject::connect(&session, &ManagementSession::configurationViewRequested, &frame,
                     [&frame] { frame.showConfigurationView(); });
    QObject::connect(&console.deviceList(), &DeviceList::monitoringStopRequested, &session,
                     [&session] { session.stopMonitoring(); });
    installFailureNotice(frame, session);
    installWaitCursor(frame, console);
}

}  // namespace quenda
