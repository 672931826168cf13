#include "app/gui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

#include "app/command_state.h"
#include "app/console.h"
#include "app/console_management.h"
#include "app/gui/external_tools_installer.h"
#include "app/gui/lock_key_indicators.h"
#include "app/gui/management_installer.h"
#include "app/gui/pane_furniture_installer.h"
#include "config/port_rows.h"
#include "app/gui/toolbar_icons.h"
#include "app/gui/view_switcher.h"
#include "config/gui/configuration_view.h"
#include "inventory/gui/device_list_installer.h"
#include "inventory/gui/discovery_installer.h"
#include "memo/gui/memo_installer.h"
#include "locator/gui/locating_server_installer.h"
#include "monitor/gui/monitor_installer.h"
#include "monitor/gui/monitor_pane.h"
#include "settings/gui/options_installer.h"
#include "traps/gui/trap_installer.h"
#include "traps/trap_service.h"

namespace quenda {

namespace {

constexpr int kClassFilterWidth = 160;
constexpr int kPortFilterWidth = 100;

struct PaneDescription {
    Pane pane;
    const char* caption;
    CommandId viewCommand;
};

constexpr PaneDescription kPanes[] = {
    {Pane::DeviceList, "DeviceList", CommandId::ViewDeviceList},
    {Pane::Trap, "Trap", CommandId::ViewTrapReceiver},
    {Pane::Memo, "Memo", CommandId::ViewMemo},
    {Pane::LocatingServer, "Locating Server", CommandId::ViewLocatingServer},
};

// Toolbar buttons left to right; NoCommand marks a gap between groups, ClassFilter the place
// of the two filter boxes.
enum class ToolbarSlot { Command, Gap, Filters };
struct ToolbarEntry {
    ToolbarSlot slot;
    CommandId id;
};

constexpr ToolbarEntry kToolbar[] = {
    {ToolbarSlot::Command, CommandId::Exit},      {ToolbarSlot::Gap, CommandId::Exit},
    {ToolbarSlot::Command, CommandId::Load},      {ToolbarSlot::Command, CommandId::Save},
    {ToolbarSlot::Gap, CommandId::Exit},          {ToolbarSlot::Command, CommandId::QuickConnect},
    {ToolbarSlot::Command, CommandId::Probe},     {ToolbarSlot::Gap, CommandId::Exit},
    {ToolbarSlot::Command, CommandId::Set},       {ToolbarSlot::Command, CommandId::Reboot},
    {ToolbarSlot::Gap, CommandId::Exit},          {ToolbarSlot::Command, CommandId::Diagnosis},
    {ToolbarSlot::Gap, CommandId::Exit},          {ToolbarSlot::Command, CommandId::Help},
    {ToolbarSlot::Filters, CommandId::Exit},      {ToolbarSlot::Gap, CommandId::Exit},
    {ToolbarSlot::Command, CommandId::Clear},     {ToolbarSlot::Gap, CommandId::Exit},
    {ToolbarSlot::Command, CommandId::Delete},    {ToolbarSlot::Command, CommandId::DeleteAll},
    {ToolbarSlot::Gap, CommandId::Exit},          {ToolbarSlot::Command, CommandId::Memo},
    {ToolbarSlot::Gap, CommandId::Exit},          {ToolbarSlot::Command, CommandId::Options},
};

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

ScreenGeometry primaryScreenGeometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {{0, 0, 1280, 1024}, 1024};
    const QRect work = screen->availableGeometry();
    return {{work.left(), work.top(), work.left() + work.width(), work.top() + work.height()},
            screen->geometry().height()};
}

}  // namespace

CMainFrame::CMainFrame(Console& console, QWidget* parent, FrameOptions options)
    : QMainWindow(parent)
    , m_console(console)
    , m_session(makeManagementSession(console, options.timings, nextProcessTransactionId, this).release())
{
    setWindowTitle(kTitle);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
    buildClientArea();
    createActions();
    buildMenus();
    buildToolbar();
    buildStatusBar();
    createPanes(m_stateStore.readPaneVisibility());
    installDeviceList(*this, m_console);
    installDiscovery(*this, m_console);
    installMemo(*this, m_console);
    installOptions(*this, m_console);
    installExternalTools(*this, m_console);
    if (options.manageDevices) {
        installManagement(*this, m_console, *m_session, std::move(options.fileChooser));
        installMonitor(*this, m_console, *m_session);
    }
    m_console.start();
    LocatingServerInstaller* locator = installLocatingServer(*this, m_console);
    connect(&m_console.consoleSettings(), &ConsoleSettings::locatingServerChanged, locator,
            &LocatingServerInstaller::applyLocatingSettings);
    const TrapInstallation traps = installTraps(*this, m_console);
    if (traps.service)
        connect(&m_console.consoleSettings(), &ConsoleSettings::trapReceiverChanged, traps.service,
                &TrapService::restartReceiver);
    placeWindow();
    installPaneFurniture(*this);
    restoreDockLayout();

    connect(&m_console, &Console::stateChanged, this, &CMainFrame::refreshCommandStates);
    refreshCommandStates();
}

CMainFrame::~CMainFrame()
{
    // Destroying the window hides the docks; their notifications must not reach the half
    // destroyed window.
    for (auto& [pane, dock] : m_docks)
        dock->disconnect(this);
    m_console.disconnect(this);
}

void CMainFrame::buildClientArea()
{
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_switcher = new ViewSwitcher(m_console, client);
    m_lowerPane = new QStackedWidget(client);
    m_configurationView = new CFVConfiguration(m_lowerPane);
    m_monitorPane = new CFVMonitor(m_lowerPane);
    m_lowerPane->addWidget(m_configurationView);
    m_lowerPane->addWidget(m_monitorPane);
    m_lowerPane->setCurrentWidget(m_configurationView);
    layout->addWidget(m_switcher);
    layout->addWidget(m_lowerPane, 1);
    setCentralWidget(client);

    connect(m_switcher, &ViewSwitcher::configurationChosen, this, [this] {
        m_lowerPane->setCurrentWidget(m_configurationView);
        m_console.setLowerPane(LowerPane::Configuration);
        emit configurationRefreshRequested();
    });
    connect(m_switcher, &ViewSwitcher::monitorChosen, this, &CMainFrame::monitorRequested);
}

void CMainFrame::createActions()
{
    for (const CommandInfo& info : commandTable()) {
        auto* action = new QAction(qs(menuLabel(info)), this);
        action->setStatusTip(qs(info.statusText));
        action->setToolTip(qs(info.tooltip));
        if (!info.shortcut.empty())
            action->setShortcut(QKeySequence(qs(info.shortcut)));
        action->setCheckable(info.checkable);
        const QIcon icon = toolbarIcon(info.id, style());
        if (!icon.isNull())
            action->setIcon(icon);
        const CommandId id = info.id;
        connect(action, &QAction::triggered, this, [this, id] { onCommand(id); });
        m_actions[id] = action;
    }
    // F6 and Shift+F6 move the keyboard focus to the next and previous pane.
    auto* next = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(next, &QShortcut::activated, this, [this] { cycleFocus(1); });
    auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), this);
    connect(previous, &QShortcut::activated, this, [this] { cycleFocus(-1); });
}

void CMainFrame::buildMenus()
{
    std::map<std::string_view, QMenu*> menus;
    QMenu* configureMenu = nullptr;
    for (const CommandInfo& info : commandTable()) {
        QMenu*& menu = menus[info.menu];
        if (!menu)
            menu = menuBar()->addMenu(qs(info.menu));
        if (info.submenu.empty()) {
            if (info.id == CommandId::Memo || info.id == CommandId::Load || info.id == CommandId::Delete ||
                info.id == CommandId::Options || info.id == CommandId::Exit || info.id == CommandId::About ||
                info.id == CommandId::ViewDeviceList)
                menu->addSeparator();
            menu->addAction(m_actions[info.id]);
            continue;
        }
        if (!configureMenu)
            configureMenu = menu->addMenu(qs(info.submenu));
        configureMenu->addAction(m_actions[info.id]);
    }
    for (auto& [name, menu] : menus)
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::refreshCommandStates);
}

void CMainFrame::buildToolbar()
{
    m_toolbar = addToolBar("Toolbar");
    m_toolbar->setObjectName("MainToolbar");
    m_toolbar->setIconSize(QSize(16, 15));
    m_toolbar->setMovable(false);
    for (const ToolbarEntry& entry : kToolbar) {
        if (entry.slot == ToolbarSlot::Gap) {
            m_toolbar->addSeparator();
        } else if (entry.slot == ToolbarSlot::Command) {
            m_toolbar->addAction(m_actions[entry.id]);
        } else {
            m_classFilter = new QComboBox(m_toolbar);
            m_classFilter->setObjectName("ClassFilter");
            m_classFilter->setFixedWidth(kClassFilterWidth);
            m_classFilter->addItem("All classes");
            m_toolbar->addWidget(m_classFilter);
            m_portFilter = new QComboBox(m_toolbar);
            m_portFilter->setObjectName("PortFilter");
            m_portFilter->setFixedWidth(kPortFilterWidth);
            m_portFilter->addItem("All ports");
            m_portFilter->setToolTip("Only for the QX100/200/400");
            m_portFilter->setEnabled(false);
            m_toolbar->addWidget(m_portFilter);
        }
    }
    connect(m_classFilter, &QComboBox::activated, this, &CMainFrame::onClassFilterChosen);
    connect(m_portFilter, &QComboBox::activated, this, &CMainFrame::portChosen);
}

void CMainFrame::buildStatusBar()
{
    // The prompt of the command under the pointer replaces "Ready" while it is there.
    statusBar()->showMessage("Ready");
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString& message) {
        if (message.isEmpty())
            statusBar()->showMessage("Ready");
    });
    m_lockIndicators = new LockKeyIndicators(statusBar());
}

void CMainFrame::createPanes(const PaneVisibility& visibility)
{
    const bool shown[] = {visibility.deviceList, visibility.trap, visibility.memo, visibility.locatingServer};
    int index = 0;
    for (const PaneDescription& description : kPanes) {
        auto* dock = new QDockWidget(description.caption, this);
        dock->setObjectName(description.caption);
        dock->setAllowedAreas(Qt::AllDockWidgetAreas);
        dock->setWidget(new QWidget(dock));
        m_docks[description.pane] = dock;
        const Qt::DockWidgetArea area =
            description.pane == Pane::LocatingServer ? Qt::BottomDockWidgetArea : Qt::LeftDockWidgetArea;
        addDockWidget(area, dock, Qt::Vertical);
        dock->setVisible(shown[index++]);
        const Pane pane = description.pane;
        connect(dock, &QDockWidget::visibilityChanged, this, [this] { refreshCommandStates(); });
        connect(m_actions[description.viewCommand], &QAction::toggled, this,
                [this, pane](bool checked) { toggleDock(pane, checked); });
    }
}

void CMainFrame::setPaneWidget(Pane pane, QWidget* widget)
{
    QDockWidget* target = m_docks.at(pane);
    QWidget* old = target->widget();
    target->setWidget(widget);
    if (old)
        old->deleteLater();
}

void CMainFrame::restoreDockLayout()
{
    const QByteArray layout = m_stateStore.readDockLayout();
    if (layout.isEmpty() || !restoreState(layout))
        return;
    const PaneVisibility visibility = m_stateStore.readPaneVisibility();
    const bool shown[] = {visibility.deviceList, visibility.trap, visibility.memo, visibility.locatingServer};
    int index = 0;
    for (const PaneDescription& description : kPanes)
        m_docks[description.pane]->setVisible(shown[index++]);
}

void CMainFrame::placeWindow()
{
    m_placement = chooseWindowPlacement(m_stateStore.readWindowRect(), primaryScreenGeometry());
    move(m_placement.left, m_placement.top);
    resize(static_cast<int>(m_placement.width()), static_cast<int>(m_placement.height()));
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_placementFitted)
        return;
    m_placementFitted = true;
    // The stored rectangle is the outer one; once the window system has added its frame,
    // take the frame off the client size so the window comes back exactly as it was.
    QTimer::singleShot(0, this, [this] {
        const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        if (frame.isNull())
            return;
        resize(static_cast<int>(m_placement.width()) - frame.left() - frame.right(),
               static_cast<int>(m_placement.height()) - frame.top() - frame.bottom());
    });
}

QMenu* CMainFrame::createPopupMenu()
{
    return createViewCommandsMenu(*this);
}

QWidget* CMainFrame::currentLowerPane() const
{
    return m_lowerPane->currentWidget();
}

PaneVisibility CMainFrame::paneVisibility() const
{
    return {!m_docks.at(Pane::DeviceList)->isHidden(), !m_docks.at(Pane::Trap)->isHidden(),
            !m_docks.at(Pane::Memo)->isHidden(), !m_docks.at(Pane::LocatingServer)->isHidden()};
}

void CMainFrame::refreshCommandStates()
{
    const CommandContext context = m_console.commandContext();
    for (auto& [id, action] : m_actions)
        action->setEnabled(isCommandEnabled(id, context));
    const auto setChecked = [](QAction* action, bool checked) {
        const QSignalBlocker blocker(action);
        action->setChecked(checked);
    };
    setChecked(m_actions[CommandId::ViewToolbar], !m_toolbar->isHidden());
    setChecked(m_actions[CommandId::ViewStatusBar], !statusBar()->isHidden());
    for (const PaneDescription& description : kPanes)
        setChecked(m_actions[description.viewCommand], !m_docks[description.pane]->isHidden());
}

void CMainFrame::showConfigurationView()
{
    m_switcher->selectConfiguration();
    m_lowerPane->setCurrentWidget(m_configurationView);
    m_console.setLowerPane(LowerPane::Configuration);
    emit configurationRefreshRequested();
}

void CMainFrame::showMonitorPane()
{
    m_switcher->selectMonitor();
    m_lowerPane->setCurrentWidget(m_monitorPane);
    m_console.setLowerPane(LowerPane::Monitor);
}

void CMainFrame::toggleDock(Pane pane, bool shown)
{
    m_docks[pane]->setVisible(shown);
    refreshCommandStates();
}

void CMainFrame::onCommand(CommandId id)
{
    switch (id) {
    case CommandId::Exit:
        close();
        return;
    case CommandId::About:
        showAbout();
        return;
    case CommandId::ViewToolbar:
        m_toolbar->setVisible(!m_toolbar->isVisible());
        refreshCommandStates();
        return;
    case CommandId::ViewStatusBar:
        statusBar()->setVisible(!statusBar()->isVisible());
        refreshCommandStates();
        return;
    default:
        break;
    }
    // Commands are enabled by the rules of the command table; a key press can still arrive
    // for a command that just became disabled, so check again before acting.
    if (!isCommandEnabled(id, m_console.commandContext()))
        return;
    emit commandTriggered(id);
}

void CMainFrame::onClassFilterChosen(int index)
{
    m_portFilter->setEnabled(classHasPorts(m_classFilter->itemText(index).toStdString()));
    m_portFilter->setCurrentIndex(0);
    emit classChosen(index);
}

void CMainFrame::cycleFocus(int step)
{
    QList<QWidget*> panes{m_lowerPane->currentWidget()};
    for (const PaneDescription& description : kPanes)
        if (m_docks[description.pane]->isVisible())
            panes.append(m_docks[description.pane]->widget());
    int current = 0;
    for (int i = 0; i < panes.size(); ++i)
        if (panes[i]->isAncestorOf(QApplication::focusWidget()) || panes[i] == QApplication::focusWidget())
            current = i;
    const int next = static_cast<int>((current + step + panes.size()) % panes.size());
    panes[next]->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::showAbout()
{
    QMessageBox box(QMessageBox::Information, "About Quenda Manager", "Quenda Manager Version 2.0.3",
                    QMessageBox::Ok, this);
    box.button(QMessageBox::Ok)->setText("OK");
    box.exec();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    m_console.shutDown();
    const QRect outer = frameGeometry();
    m_stateStore.writeWindowRect({outer.left(), outer.top(), outer.left() + outer.width(),
                                  outer.top() + outer.height()});
    m_stateStore.writePaneVisibility(paneVisibility());
    m_stateStore.writeDockLayout(saveState());
    event->accept();
}

}  // namespace quenda
