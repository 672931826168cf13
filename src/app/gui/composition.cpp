/*
 * Builds the main window and wires each subsystem into its shell with the console parts it needs,
 * then ties the command registry and the console's signals to the window's lifetime. The order of
 * construction matters. Management and the monitor are installed before the console starts. The
 * locating server and traps come after, because they read settings and trap-service state that
 * start produces. The lookup helpers find the lower views again by pane, and the session by object
 * name.
 */
#include "app/gui/composition.h"

#include "app/console.h"
#include "app/gui/command_registry.h"
#include "tools/gui/external_tools_installer.h"
#include "app/gui/main_window.h"
#include "app/gui/management_installer.h"
#include "app/gui/shell.h"
#include "config/gui/configuration_view.h"
#include "config/unsent_edits.h"
#include "inventory/gui/device_list_pane.h"
#include "inventory/gui/device_list_installer.h"
#include "management/gui/fleet_commands.h"
#include "discovery/gui/discovery_installer.h"
#include "locator/gui/locating_server_installer.h"
#include "history/gui/history_installer.h"
#include "management/gui/waits_installer.h"
#include "memo/gui/memo_installer.h"
#include "monitor/gui/monitor_installer.h"
#include "monitor/gui/monitor_pane.h"
#include "monitor/monitor_starter.h"
#include "settings/gui/options_installer.h"
#include "settings/trap_notice_setting.h"
#include "traps/gui/trap_installer.h"

namespace quenda {

std::unique_ptr<MainWindow> composeMainWindow(Console& console, MainWindowOptions options)
{
    ConsoleState& state = console.state();
    auto window =
        std::make_unique<MainWindow>(state.lowerPane, state.busy, [&console] { return console.commandContext(); });
    Shell& shell = window->shell();
    // Released because the window, given as parent, owns the session from here on. The object name
    // is what managementSessionOf searches for among the window's direct children.
    auto* session =
        makeManagementSession(console.managementParts(), options.timings, nextProcessTransactionId, window.get())
            .release();
    session->setObjectName("ManagementSession");
    auto* configurationView = new ConfigurationView;
    auto* monitorPane = new MonitorPane;
    window->setLowerView(LowerPane::Configuration, configurationView);
    window->setLowerView(LowerPane::Monitor, monitorPane);

    DeviceList& devices = console.deviceList();
    DeviceListPane* devicePane = installDeviceList(shell, {devices, state.busy, state.monitorPortSelected,
                              [&console](std::function<void()> step) { console.addShutdownStep(std::move(step)); },
                              console.prompter()});
    installDiscovery(shell, console.devices(), console.prompter(), state.probeRunning);
    installMemo(shell, devices, console.workingDirectory(), console.prompter());
    installHistory(shell, console.devices(), console.workingDirectory());
    // One trap-notice setting, parented to the window, is shared by the Options pane and the trap
    // receiver.
    auto* trapNotices = new TrapNoticeSetting(window.get());
    installOptions(shell, console.consoleSettings(), console.workingDirectory(), trapNotices);
    installExternalTools(shell, console.consoleSettings(), console.devices(), console.workingDirectory(),
                         console.prompter());
    if (options.manageDevices) {
        // The chooser is copied before the move below, so fleet commands get the same file chooser
        // as management.
        const std::shared_ptr<ConfigurationFileChooser> chooser = options.fileChooser;
        installManagement(shell, configurationView, console, *session, std::move(options.fileChooser));
        installWaits(shell, console, *session, window->statusBar());
        installFleetCommands(shell, {*devicePane, console.devices(), console.prompter(), console.workingDirectory(),
                                     console.consoleSettings(), options.timings, chooser});
        // Another device would show other values: edits not yet sent are not dropped unasked.
        devicePane->setSelectionGuard([&list = session->configurationList(), &prompter = console.prompter()] {
            return UnsentEdits::mayDiscard(list, prompter);
        });
        // A shared pointer, moved into the monitor's parts so the starter outlives this scope.
        auto starter = std::make_shared<MonitorStarter>(console.inventory(), console.prompter(), state, *session);
        installMonitor(shell, monitorPane,
                       {*session, std::move(starter), devices, console.prompter(), console.workingDirectory(),
                        state.lowerPane, state.monitorPortSelected, state.diagnosisOpen});
    }
    // The locating server and the trap receiver start from the settings as read here.
    console.start();
    installLocatingServer(shell, {devices, state.lowerPane, console.prompter(), console.consoleSettings()});
    // serviceStarted is read here, and it is only known after start has run the trap check.
    installTraps(shell, {console.devices(), console.workingDirectory(), console.prompter(), console.consoleSettings(),
                         console.trapService().serviceStarted, trapNotices});
    window->finishLayout();

    CommandRegistry& commands = window->commands();
    // Every console stateChanged re-reads all the enabling rules.
    commands.refreshOn(&console, &Console::stateChanged);
    MainWindow* shown = window.get();
    // Closing runs the console's shutdown steps, such as the one the device list registered,
    // before the window goes away.
    QObject::connect(shown, &MainWindow::closing, &console, &Console::shutDown);
    // The console outlives the window: nothing it announces may reach the window being destroyed.
    QObject::connect(shown, &MainWindow::destroying, &console, [&console, shown, &commands] {
        console.disconnect(shown);
        console.disconnect(&commands);
    });
    // This first refresh sets each action's enabled state once every subsystem has registered its
    // commands.
    commands.refresh();
    return window;
}

ConfigurationView* configurationViewOf(const MainWindow& window)
{
    return qobject_cast<ConfigurationView*>(window.lowerView(LowerPane::Configuration));
}

MonitorPane* monitorPaneOf(const MainWindow& window)
{
    return qobject_cast<MonitorPane*>(window.lowerView(LowerPane::Monitor));
}

ManagementSession& managementSessionOf(const MainWindow& window)
{
    // Dereferenced without a check, since a session is created for every composed window, with or
    // without device management.
    return *window.findChild<ManagementSession*>("ManagementSession", Qt::FindDirectChildrenOnly);
}

}  // namespace quenda
