#include "monitor/gui/monitor_installer.h"

#include <QAction>
#include <QMenu>

#include <memory>

#include "app/console.h"
#include "app/gui/main_window.h"
#include "management/management_session.h"
#include "diagnosis/gui/diagnosis_window.h"
#include "monitor/gui/monitor_pane.h"
#include "monitor/monitor_starter.h"

namespace quenda {

namespace {

QMenu* buildContextMenu(CMainFrame& frame, CFVMonitor* pane)
{
    auto* menu = new QMenu("Monitor", pane);
    menu->addAction(frame.action(CommandId::Diagnosis));
    menu->addAction(frame.action(CommandId::Options));
    QObject::connect(menu, &QMenu::aboutToShow, &frame, &CMainFrame::refreshCommandStates);
    return menu;
}

// The Diagnosis window for a row of the monitor table: the port is the row + 1, its host mode
// and TCP port are the row's columns 2 and 3.
CFVMonitor::DiagnosisOpener diagnosisOpener(CMainFrame& frame, Console& console, ManagementSession& session)
{
    return [&frame, &console, &session](int row) -> QWidget* {
        const DeviceRow* device = console.selectedDevice();
        if (!device)
            return nullptr;
        const MonitorTableModel& table = session.monitorTable();
        const DiagnosisDevice target{QString::fromStdString(device->field(ColName)),
                                     QString::fromStdString(device->field(ColIp)),
                                     QString::fromStdString(device->field(ColMac))};
        auto* window = DiagnosisWindow::open(target, row + 1, table.text(row, 2), table.text(row, 3),
                                             console.workingDirectory(), console.prompter(), &frame);
        window->setAttribute(Qt::WA_DeleteOnClose);
        return window;
    };
}

}  // namespace

CFVMonitor* installMonitor(CMainFrame& frame, Console& console, ManagementSession& session)
{
    CFVMonitor* pane = frame.monitorPane();
    pane->setModel(&session.monitorTable());
    pane->setContextMenu(buildContextMenu(frame, pane));
    pane->setDiagnosisOpener(diagnosisOpener(frame, console, session));

    auto starter = std::make_shared<MonitorStarter>(console, session);
    pane->setStopHook([starter] { starter->stop(); });
    // The session goes before the pane when the window is destroyed.
    QObject::connect(&session, &QObject::destroyed, pane, [pane] { pane->setStopHook({}); });

    const auto activate = [&frame, starter] {
        if (starter->activate() == MonitorStarter::Activation::Refused)
            frame.showConfigurationView();
    };
    QObject::connect(&frame, &CMainFrame::monitorRequested, &session, [&frame, starter, activate] {
        if (starter->requestStart() != MonitorStartVerdict::Allowed)
            return;
        frame.showMonitorPane();
        activate();
    });
    QObject::connect(&console.deviceList(), &DeviceList::monitorRefreshRequested, &session, [&console, activate] {
        if (console.isMonitorShown())
            activate();
    });
    QObject::connect(&console, &Console::lowerPaneChanged, &session, [starter](LowerPane shown) {
        if (shown != LowerPane::Monitor)
            starter->stop();
    });

    QObject::connect(&session, &ManagementSession::diagnosisCloseRequested, pane, &CFVMonitor::closeDiagnosis);
    QObject::connect(&session, &ManagementSession::monitorSelectionRestored, pane, &CFVMonitor::setSelectedPortRow);
    QObject::connect(&console.deviceList(), &DeviceList::monitorPortSelectionReset, pane,
                     [pane] { pane->setSelectedPortRow(-1); });
    QObject::connect(pane, &CFVMonitor::selectedPortRowChanged, &session, [&session, &console](int row) {
        session.setMonitorSelectedRow(row);
        console.setMonitorPortSelected(row >= 0);
    });
    QObject::connect(pane, &CFVMonitor::diagnosisOpenChanged, &console,
                     [&console](bool open) { console.setDiagnosisOpen(open); });
    QObject::connect(&frame, &CMainFrame::commandTriggered, pane, [pane](CommandId id) {
        if (id == CommandId::Diagnosis)
            pane->openDiagnosis();
    });
    return pane;
}

}  // namespace quenda
