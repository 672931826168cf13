/*
 * Builds the main window's menus, toolbar, status bar, view switcher, lower pane stack and four
 * dock panes, all from static tables. Commands go through the command registry, which owns the
 * actions and evaluates their enabled state; check marks are synced back after each refresh.
 * Subsystems install pane widgets and lower views through the PaneHost overrides, then
 * finishLayout must be called once to place the window and restore the saved dock layout. Window
 * rectangle, frame widths, pane visibility and dock state are read from the state store at startup
 * and written back in closeEvent.
 */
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

#include <vector>

#include "app/command_state.h"
#include "app/gui/command_registry.h"
#include "app/gui/lock_key_indicators.h"
#include "ui/gui/pane_furniture_installer.h"
#include "app/gui/shell.h"
#include "app/gui/view_switcher.h"
#include "common/console_state.h"

namespace quenda {

namespace {

constexpr int kClassFilterWidth = 160;
constexpr int kPortFilterWidth = 100;

struct PaneDescription {
    Pane pane;
    const char* caption;
    CommandId viewCommand;
};

// Order matters: createPanes, restoreDockLayout and updateCheckMarks pair these entries by index
// with the deviceList, trap, memo, locatingServer fields of PaneVisibility.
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

// For Gap and Filters entries the id field is never read by buildToolbar; only Command entries use
// it.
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

// True for the commands that open a new group in their menu; buildMenus adds a separator above
// each of them.
bool separatorBefore(CommandId id)
{
    switch (id) {
    case CommandId::Memo:
    case CommandId::Load:
    case CommandId::Delete:
    case CommandId::Options:
    case CommandId::Exit:
    case CommandId::About:
    case CommandId::ViewDeviceList:
        return true;
    default:
        return false;
    }
}

// Converts the available work area to left/top/right/bottom with right and bottom exclusive. For a
// work area at (0,0) sized 1920x1040, the result is {0,0,1920,1040}. The full screen height comes
// with it. Without a primary screen a fixed rectangle is used.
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

// Construction order is required. The shell takes the filter boxes that buildToolbar creates, so
// it comes after the toolbar. createPanes connects to actions the menus have fetched from the
// registry, so it comes after the menus.
MainWindow::MainWindow(LowerPaneState& lowerPane, const StateFlag& busy, CommandContextSource context,
                       QWidget* parent)
    : QMainWindow(parent)
    , m_lowerPaneState(lowerPane)
    , m_busy(busy)
    , m_commands(new CommandRegistry(style(), std::move(context), this))
{
    setWindowTitle(kTitle);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
    buildClientArea();
    registerWindowCommands();
    buildMenus();
    buildToolbar();
    m_shell = new Shell(*m_commands, *this, this, m_classFilter, m_portFilter);
    connect(m_switcher, &ViewSwitcher::monitorChosen, m_shell, &Shell::monitorRequested);
    connect(m_classFilter, &QComboBox::activated, m_shell, &Shell::classChosen);
    connect(m_portFilter, &QComboBox::activated, m_shell, &Shell::portChosen);
    buildStatusBar();
    createPanes(m_stateStore.readPaneVisibility());
    connect(m_commands, &CommandRegistry::refreshed, this, &MainWindow::updateCheckMarks);
}

MainWindow::~MainWindow()
{
    // Emitted first, while the panes and commands are still there for listeners to detach from.
    emit destroying();
    // Destroying the window hides the docks; their notifications must not reach the half
    // destroyed window.
    for (auto& [pane, dock] : m_docks)
        dock->disconnect(this);
    m_commands->disconnect(this);
}

// Placement comes first so the dock layout is restored against the final window size. The command
// refresh at the end brings enabled states and check marks in line with the restored panes.
void MainWindow::finishLayout()
{
    placeWindow();
    installPaneFurniture(*this, {{dock(Pane::DeviceList), 1, true}, {dock(Pane::Trap), 2}, {dock(Pane::Memo), 3},
                                 {dock(Pane::LocatingServer), 4}});
    restoreDockLayout();
    refreshCommandStates();
}

void MainWindow::buildClientArea()
{
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_switcher = new ViewSwitcher(m_busy, client);
    m_lowerPane = new QStackedWidget(client);
    layout->addWidget(m_switcher);
    layout->addWidget(m_lowerPane, 1);
    setCentralWidget(client);

    // m_shell is still null when this connection is made. The lambda only runs on a later click,
    // after the constructor has created the shell.
    connect(m_switcher, &ViewSwitcher::configurationChosen, this, [this] {
        if (QWidget* view = lowerView(LowerPane::Configuration))
            m_lowerPane->setCurrentWidget(view);
        m_lowerPaneState.set(LowerPane::Configuration);
        emit m_shell->configurationRefreshRequested();
    });
}

void MainWindow::registerWindowCommands()
{
    // close() goes through closeEvent, so Exit saves the window state like any other close.
    m_commands->registerCommand(CommandId::Exit, [this] { close(); });
    m_commands->registerCommand(CommandId::About, [this] { showAbout(); });
    m_commands->registerCommand(CommandId::ViewToolbar, [this] {
        m_toolbar->setVisible(!m_toolbar->isVisible());
        refreshCommandStates();
    });
    m_commands->registerCommand(CommandId::ViewStatusBar, [this] {
        statusBar()->setVisible(!statusBar()->isVisible());
        refreshCommandStates();
    });
    // The pane commands act through their check mark (see createPanes); the trap and
    // locating server panes are offered by their subsystems.
    m_commands->registerCommand(CommandId::ViewDeviceList, {});
    m_commands->registerCommand(CommandId::ViewMemo, {});
    // F6 and Shift+F6 move the keyboard focus to the next and previous pane.
    auto* next = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(next, &QShortcut::activated, this, [this] { cycleFocus(1); });
    auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), this);
    connect(previous, &QShortcut::activated, this, [this] { cycleFocus(-1); });
}

QAction* MainWindow::action(CommandId id) const
{
    return m_commands->action(id);
}

void MainWindow::buildMenus()
{
    std::map<std::string_view, QMenu*> menus;
    QMenu* configureMenu = nullptr;
    for (const CommandInfo& info : commandTable()) {
        // The first command seen for a menu name creates that menu. Menus therefore appear on the
        // menu bar in the order their names first occur in the command table.
        QMenu*& menu = menus[info.menu];
        if (!menu)
            menu = menuBar()->addMenu(qs(info.menu));
        if (info.submenu.empty()) {
            if (separatorBefore(info.id))
                menu->addSeparator();
            menu->addAction(action(info.id));
            continue;
        }
        // All submenu entries go into the one submenu created for the first of them, under that
        // entry's submenu caption.
        if (!configureMenu)
            configureMenu = menu->addMenu(qs(info.submenu));
        configureMenu->addAction(action(info.id));
    }
    for (auto& [name, menu] : menus) {
        // The menus are refreshed before they open, so each entry's enabled state is current when
        // the user sees it.
        m_commands->followAdditions(menu);
        connect(menu, &QMenu::aboutToShow, this, &MainWindow::refreshCommandStates);
    }
}

void MainWindow::buildToolbar()
{
    m_toolbar = addToolBar("Toolbar");
    m_toolbar->setObjectName("MainToolbar");
    m_toolbar->setIconSize(QSize(16, 15));
    m_toolbar->setMovable(false);
    for (const ToolbarEntry& entry : kToolbar) {
        if (entry.slot == ToolbarSlot::Gap) {
            m_toolbar->addSeparator();
        } else if (entry.slot == ToolbarSlot::Command) {
            m_toolbar->addAction(action(entry.id));
        } else {
            // The filter boxes are created only here. The constructor relies on kToolbar holding a
            // Filters entry before it hands them to the shell.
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
            // Starts disabled; only the shell, which receives the box, can enable it.
            m_portFilter->setEnabled(false);
            m_toolbar->addWidget(m_portFilter);
        }
    }
}

void MainWindow::buildStatusBar()
{
    // The prompt of the command under the pointer replaces "Ready" while it is there.
    statusBar()->showMessage("Ready");
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString& message) {
        if (message.isEmpty())
            statusBar()->showMessage("Ready");
    });
    // Parented to the status bar, so the indicators go when the status bar does.
    m_lockIndicators = new LockKeyIndicators(statusBar());
}

void MainWindow::createPanes(const PaneVisibility& visibility)
{
    const bool shown[] = {visibility.deviceList, visibility.trap, visibility.memo, visibility.locatingServer};
    int index = 0;
    for (const PaneDescription& description : kPanes) {
        // The caption doubles as the object name, which saveState and restoreState use to match
        // docks. Renaming a caption therefore drops its saved layout.
        auto* dock = new QDockWidget(description.caption, this);
        dock->setObjectName(description.caption);
        dock->setAllowedAreas(Qt::AllDockWidgetAreas);
        // A placeholder until a subsystem calls setPaneWidget; setPaneWidget deletes it then.
        dock->setWidget(new QWidget(dock));
        m_docks[description.pane] = dock;
        const Qt::DockWidgetArea area =
            description.pane == Pane::LocatingServer ? Qt::BottomDockWidgetArea : Qt::LeftDockWidgetArea;
        addDockWidget(area, dock, Qt::Vertical);
        dock->setVisible(shown[index++]);
        const Pane pane = description.pane;
        // Any show or hide of a dock, including one from its own close button, refreshes the
        // commands, so the View check marks follow the dock.
        connect(dock, &QDockWidget::visibilityChanged, this, [this] { refreshCommandStates(); });
        // The toggle comes from the user ticking the View entry. updateCheckMarks blocks this
        // signal when it syncs the tick, so no loop arises.
        connect(action(description.viewCommand), &QAction::toggled, this,
                [this, pane](bool checked) { toggleDock(pane, checked); });
    }
}

void MainWindow::setPaneWidget(Pane pane, QWidget* widget)
{
    // at() throws for a pane that has no dock. All four docks exist once the constructor has run.
    QDockWidget* target = m_docks.at(pane);
    QWidget* old = target->widget();
    target->setWidget(widget);
    // deleteLater rather than delete, since the old widget may be in the middle of handling an
    // event.
    if (old)
        old->deleteLater();
}

void MainWindow::setPaneShown(Pane pane, bool shown)
{
    m_docks.at(pane)->setVisible(shown);
    refreshCommandStates();
}

void MainWindow::setLowerView(LowerPane pane, QWidget* view)
{
    if (QWidget* old = lowerView(pane)) {
        m_lowerPane->removeWidget(old);
        old->deleteLater();
    }
    m_lowerViews[pane] = view;
    // The configuration view is always put first in the stack and every other view is appended. A
    // replaced view is removed before this, so each pane keeps at most one widget in the stack.
    m_lowerPane->insertWidget(pane == LowerPane::Configuration ? 0 : m_lowerPane->count(), view);
    // A view installed for the pane already chosen becomes visible at once. This covers views that
    // arrive after the switcher was clicked.
    if (pane == m_lowerPaneState.value())
        m_lowerPane->setCurrentWidget(view);
}

QWidget* MainWindow::lowerView(LowerPane pane) const
{
    const auto found = m_lowerViews.find(pane);
    return found == m_lowerViews.end() ? nullptr : found->second;
}

void MainWindow::restoreDockLayout()
{
    const QByteArray layout = m_stateStore.readDockLayout();
    // With no saved layout, or one that restoreState rejects, the docks keep the places and
    // visibility that createPanes gave them.
    if (layout.isEmpty() || !restoreState(layout))
        return;
    const PaneVisibility visibility = m_stateStore.readPaneVisibility();
    const bool shown[] = {visibility.deviceList, visibility.trap, visibility.memo, visibility.locatingServer};
    int index = 0;
    // restoreState also restores each dock's shown state from the saved layout, so the separately
    // stored visibility is applied again on top of it.
    for (const PaneDescription& description : kPanes)
        m_docks[description.pane]->setVisible(shown[index++]);
}

void MainWindow::placeWindow()
{
    const std::optional<WindowRect> stored = m_stateStore.readWindowRect();
    m_placement = chooseWindowPlacement(stored, primaryScreenGeometry());
    // m_placement is the outer rectangle, frame included. A placement with left 100, right 900
    // gives an 800-pixel-wide rect.
    const QRect rect(m_placement.left, m_placement.top, static_cast<int>(m_placement.width()),
                     static_cast<int>(m_placement.height()));
    const std::optional<WindowRect> frame = m_stateStore.readFrameWidths();
    // The inset is used only when the stored rectangle was taken unchanged. If
    // chooseWindowPlacement moved or resized it, the old frame widths might not match, so
    // showEvent measures the real frame instead.
    if (stored && *stored == m_placement && frame) {
        // The stored rectangle is the outer one; the frame it had then is taken off at once,
        // so the window comes back exactly as it was even where the window system tells its
        // frame only later (or never).
        m_placementFitted = true;
        // For example, an 800-wide outer rect with 4-pixel side frames gives a 792-wide client
        // geometry starting 4 pixels in.
        setGeometry(rect.adjusted(frame->left, frame->top, -frame->right, -frame->bottom));
        return;
    }
    // move() positions the outer frame, but resize() sets the client size. The window is therefore
    // too large by its frame until showEvent shrinks it.
    move(rect.topLeft());
    resize(rect.size());
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_placementFitted)
        return;
    // Set before the timer, so the fit is tried only on the first show, even if the frame margins
    // turn out unknown.
    m_placementFitted = true;
    // The stored rectangle is the outer one; once the window system has added its frame,
    // take the frame off the client size so the window comes back exactly as it was.
    QTimer::singleShot(0, this, [this] {
        const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        // With no frame reported, such as under a window system that never tells it, the window
        // keeps the full outer size.
        if (frame.isNull())
            return;
        resize(static_cast<int>(m_placement.width()) - frame.left() - frame.right(),
               static_cast<int>(m_placement.height()) - frame.top() - frame.bottom());
    });
}

QMenu* MainWindow::createPopupMenu()
{
    std::vector<QAction*> viewCommands;
    for (CommandId id : {CommandId::ViewToolbar, CommandId::ViewStatusBar, CommandId::ViewDeviceList,
                         CommandId::ViewTrapReceiver, CommandId::ViewMemo, CommandId::ViewLocatingServer})
        viewCommands.push_back(action(id));
    return createCommandsMenu(this, viewCommands);
}

QWidget* MainWindow::currentLowerPane() const
{
    return m_lowerPane->currentWidget();
}

PaneVisibility MainWindow::paneVisibility() const
{
    // isHidden reports whether a dock was explicitly hidden, not whether it is on screen. The
    // saved state is therefore correct even while the window is minimised or closing.
    return {!m_docks.at(Pane::DeviceList)->isHidden(), !m_docks.at(Pane::Trap)->isHidden(),
            !m_docks.at(Pane::Memo)->isHidden(), !m_docks.at(Pane::LocatingServer)->isHidden()};
}

void MainWindow::refreshCommandStates()
{
    m_commands->refresh();
}

void MainWindow::updateCheckMarks()
{
    const auto setChecked = [](QAction* action, bool checked) {
        // The blocker stops toggled from firing, so syncing the tick does not call toggleDock and
        // refresh the commands again.
        const QSignalBlocker blocker(action);
        action->setChecked(checked);
    };
    setChecked(action(CommandId::ViewToolbar), !m_toolbar->isHidden());
    setChecked(action(CommandId::ViewStatusBar), !statusBar()->isHidden());
    for (const PaneDescription& description : kPanes)
        setChecked(action(description.viewCommand), !m_docks[description.pane]->isHidden());
}

void MainWindow::showLowerView(LowerPane pane)
{
    // The switcher buttons are selected directly, so its configurationChosen handler does not run
    // and the refresh request is emitted here instead.
    if (pane == LowerPane::Configuration)
        m_switcher->selectConfiguration();
    else
        m_switcher->selectMonitor();
    if (QWidget* view = lowerView(pane))
        m_lowerPane->setCurrentWidget(view);
    m_lowerPaneState.set(pane);
    if (pane == LowerPane::Configuration)
        emit m_shell->configurationRefreshRequested();
}

void MainWindow::toggleDock(Pane pane, bool shown)
{
    m_docks[pane]->setVisible(shown);
    refreshCommandStates();
}

void MainWindow::cycleFocus(int step)
{
    // The lower pane always comes first, followed by the visible docks in kPanes order. Hidden
    // docks are skipped.
    QList<QWidget*> panes{m_lowerPane->currentWidget()};
    for (const PaneDescription& description : kPanes)
        if (m_docks[description.pane]->isVisible())
            panes.append(m_docks[description.pane]->widget());
    int current = 0;
    for (int i = 0; i < panes.size(); ++i)
        if (panes[i]->isAncestorOf(QApplication::focusWidget()) || panes[i] == QApplication::focusWidget())
            current = i;
    // Adding the size keeps the sum non-negative when stepping back. With 3 entries, going back
    // from 0 gives (0 - 1 + 3) % 3 = 2, the last pane, and going forward from 2 gives (2 + 1 + 3)
    // % 3 = 0.
    const int next = static_cast<int>((current + step + panes.size()) % panes.size());
    panes[next]->setFocus(Qt::OtherFocusReason);
}

void MainWindow::showAbout()
{
    QMessageBox box(QMessageBox::Information, "About Quenda Manager", "Quenda Manager Version 2.0.3",
                    QMessageBox::Ok, this);
    // The button text is set explicitly instead of using the style's default caption.
    box.button(QMessageBox::Ok)->setText("OK");
    box.exec();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Emitted before anything is written, so handlers run while the window still has its final
    // geometry and panes.
    emit closing();
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    // Stored as left, top, exclusive right and exclusive bottom, in the same form that
    // chooseWindowPlacement returns and placeWindow compares against.
    m_stateStore.writeWindowRect({outer.left(), outer.top(), outer.left() + outer.width(),
                                  outer.top() + outer.height()});
    // Each width is the gap between the outer frame and the client area on that side. placeWindow
    // subtracts these on the next start.
    m_stateStore.writeFrameWidths({inner.left() - outer.left(), inner.top() - outer.top(),
                                   outer.right() - inner.right(), outer.bottom() - inner.bottom()});
    m_stateStore.writePaneVisibility(paneVisibility());
    m_stateStore.writeDockLayout(saveState());
    event->accept();
}

}  // namespace quenda
