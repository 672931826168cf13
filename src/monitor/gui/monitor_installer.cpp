#include "monitor/gui/monitor_installer.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>

#include <memory>

#include "app/gui/command_registry.h"
#include "app/gui/shell.h"
#include "common/console_state.h"
#include "management/management_session.h"
#include "diagnosis/gui/diagnosis_window.h"
#include "inventory/device_list.h"
#include "monitor/gui/monitor_freshness_label.h"
#include "monitor/gui/monitor_pane.h"
#include "monitor/monitor_freshness.h"
#include "monitor/monitor_starter.h"

namespace quenda {

namespace {

QMenu* buildContextMenu(CommandRegistry& commands, MonitorPane* pane)
{
    auto* menu = new QMenu("Monitor", pane);
    menu->addAction(commands.action(CommandId::Diagnosis));
    menu->addAction(commands.action(CommandId::Options));
    commands.refreshBeforeShowing(menu);
    return menu;
}

// The Diagnosis window for a row of the monitor table: the port is the row + 1, its host mode
// and TCP port are the row's columns 2 and 3.
MonitorPane::DiagnosisOpener diagnosisOpener(Shell& shell, const MonitorParts& parts)
{
    return [&shell, &devices = parts.devices.table(), &session = parts.session, &directory = parts.directory,
            &prompter = parts.prompter](int row) -> QWidget* {
        const DeviceRow* device = devices.selectedDevice();
        if (!device)
            return nullptr;
        const MonitorTableModel& table = session.monitorTable();
        const DiagnosisDevice target{QString::fromStdString(device->field(ColName)),
                                     QString::fromStdString(device->field(ColIp)),
                                     QString::fromStdString(device->field(ColMac))};
        auto* window = DiagnosisWindow::open(target, row + 1, table.text(row, 2), table.text(row, 3),
                                             directory, prompter, shell.window());
        window->setAttribute(Qt::WA_DeleteOnClose);
        return window;
    };
}

// "Updated 14:03:12 (5 s ago)" in the status bar while the monitor is shown, and Refresh
// Monitor Now: the next poll cycle at once, or a new start when monitoring has stopped.
template <typename Activate>
void installFreshness(Shell& shell, MonitorPane* pane, ManagementSession& session, const LowerPaneState& lowerPane,
                      Activate activate)
{
    auto* freshness = new MonitorFreshness(session.monitorTable(), &QDateTime::currentDateTime, pane);
    CommandRegistry& commands = shell.commands();
    const CommandInfo refresh{CommandId::MonitorRefresh, "&Device", "", "Refresh &Monitor Now", "Ctrl+F5", "Ctrl+F5",
                              "Poll the monitored device's ports now", "Refresh Monitor"};
    // In no menu (the menus stay as they are): the status bar's button beside the time of the
    // last update, and its key anywhere in the window.
    QAction* action = commands.addCommand(refresh, CommandId::MonitorRefresh);
    if (!action)
        return;
    if (auto* window = qobject_cast<QMainWindow*>(shell.window())) {
        window->addAction(action);
        new MonitorFreshnessLabel(*freshness, lowerPane, window->statusBar(), action);
    }
    commands.registerCommand(
        CommandId::MonitorRefresh,
        [&session, activate] {
            RequestEngine& engine = session.engine();
            if (session.operations().pacing().cycleNow())
                return;
            // A cycle under way answers soon enough; anything else starts the monitor again.
            if (engine.isCurrent(Operation::MonitorPortList) || engine.isCurrent(Operation::MonitorPortStatus))
                return;
            activate();
        },
        commands.tableRule(CommandId::MonitorRefresh));
}

// Another device selected while the monitor is shown: the device list switches to the
// configuration view, which reads the new device; once it is read, the monitor comes back for
// it when it can be monitored (silently staying on the configuration view when not).
template <typename Activate>
void keepMonitorForNewSelection(Shell& shell, MonitorParts& parts, std::shared_ptr<MonitorStarter> starter,
                                Activate activate)
{
    struct Follow {
        bool leavingForSelection = false;
        int pendingRow = -1;
    };
    auto follow = std::make_shared<Follow>();
    ManagementSession& session = parts.session;
    DeviceList& devices = parts.devices;
    // The list stops the monitor just before it selects the new row, in the same call.
    QObject::connect(&devices, &DeviceList::monitoringStopRequested, &session, [follow, &session] {
        follow->leavingForSelection = true;
        QMetaObject::invokeMethod(&session, [follow] { follow->leavingForSelection = false; }, Qt::QueuedConnection);
    });
    QObject::connect(&devices, &DeviceList::selectionChanged, &session, [follow](int row) {
        follow->pendingRow = follow->leavingForSelection ? row : -1;
        follow->leavingForSelection = false;
    });
    QObject::connect(&parts.lowerPane, &LowerPaneState::changed, &session, [follow](LowerPane shown) {
        if (shown == LowerPane::Monitor)
            follow->pendingRow = -1;
    });
    QObject::connect(&session.engine(), &RequestEngine::operationEnded, &session,
                     [follow, &shell, &devices, starter, activate](Operation operation, OperationOutcome outcome) {
                         if (operation != Operation::Get || follow->pendingRow < 0)
                             return;
                         const int row = std::exchange(follow->pendingRow, -1);
                         const DeviceRow* device = devices.table().selectedDevice();
                         if (outcome != OperationOutcome::Answered || !device || devices.table().selectedRow() != row ||
                             checkMonitorStart(device, starter->firmwareText().toStdString()) !=
                                 MonitorStartVerdict::Allowed)
                             return;
                         shell.showMonitorPane();
                         activate();
                     });
}

}  // namespace

MonitorPane* installMonitor(Shell& shell, MonitorPane* pane, MonitorParts parts)
{
    ManagementSession& session = parts.session;
    CommandRegistry& commands = shell.commands();
    pane->setModel(&session.monitorTable());
    pane->setDiagnosisOpener(diagnosisOpener(shell, parts));

    const std::shared_ptr<MonitorStarter> starter = parts.starter;
    pane->setStopHook([starter] { starter->stop(); });
    // The session goes before the pane when the window is destroyed.
    QObject::connect(&session, &QObject::destroyed, pane, [pane] { pane->setStopHook({}); });

    const auto activate = [&shell, starter] {
        if (starter->activate() == MonitorStarter::Activation::Refused)
            shell.showConfigurationView();
    };
    QObject::connect(&shell, &Shell::monitorRequested, &session, [&shell, starter, activate] {
        if (starter->requestStart() != MonitorStartVerdict::Allowed)
            return;
        shell.showMonitorPane();
        activate();
    });
    const LowerPaneState& lowerPane = parts.lowerPane;
    QObject::connect(&parts.devices, &DeviceList::monitorRefreshRequested, &session, [&lowerPane, activate] {
        if (lowerPane.isMonitorShown())
            activate();
    });
    QObject::connect(&lowerPane, &LowerPaneState::changed, &session, [starter](LowerPane shown) {
        if (shown != LowerPane::Monitor)
            starter->stop();
    });

    QObject::connect(&session, &ManagementSession::diagnosisCloseRequested, pane, &MonitorPane::closeDiagnosis);
    QObject::connect(&session, &ManagementSession::monitorSelectionRestored, pane, &MonitorPane::setSelectedPortRow);
    QObject::connect(&parts.devices, &DeviceList::monitorPortSelectionReset, pane,
                     [pane] { pane->setSelectedPortRow(-1); });
    StateFlag& portSelected = parts.monitorPortSelected;
    QObject::connect(pane, &MonitorPane::selectedPortRowChanged, &session, [&session, &portSelected](int row) {
        session.setMonitorSelectedRow(row);
        portSelected.set(row >= 0);
    });
    StateFlag& diagnosisOpen = parts.diagnosisOpen;
    QObject::connect(pane, &MonitorPane::diagnosisOpenChanged, pane,
                     [&diagnosisOpen](bool open) { diagnosisOpen.set(open); });
    commands.registerCommand(CommandId::Diagnosis, [pane] { pane->openDiagnosis(); },
                             commands.tableRule(CommandId::Diagnosis));
    installFreshness(shell, pane, session, lowerPane, activate);
    pane->setContextMenu(buildContextMenu(commands, pane));

    keepMonitorForNewSelection(shell, parts, starter, activate);
    return pane;
}

}  // namespace quenda
