/*
 * Tests the main window that composeMainWindow builds over a Console rooted in a temporary
 * directory. The tests cover menus, the toolbar and its filters, icons, the status bar, enabled
 * states that follow the console, dock panes saved to and restored from QSettings, geometry across
 * restarts, the view switcher, the about box and an offscreen render. SetUp clears the settings
 * store so every test starts with no saved placement or visibility. open writes settings.txt
 * before the Console is built, so each window reads the settings text it was given. Tests that
 * reopen reset the old window first, because open replaces the console that window was composed
 * over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <QAction>
#include <QColor>
#include <QImage>
#include <QComboBox>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusTipEvent>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "app/command_state.h"
#include "app/console.h"
#include "app/gui/composition.h"
#include "app/gui/main_window.h"
#include "app/gui/shell.h"
#include "app/gui/view_switcher.h"
#include "app/window_state.h"
#include "config/gui/configuration_view.h"
#include "inventory/gui/device_list_pane.h"
#include "inventory/gui/device_list_view.h"
#include "monitor/gui/monitor_pane.h"
#include "support/image_ink.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

using namespace quenda;

namespace {

// Builds the same user-scope native store each time, so a value written here can be read back
// through a fresh QSettings in the same test.
QSettings stateStore()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Morvant", "RURodudoz");
}

QByteArray bytes(const StateBytes& value)
{
    // Copies the raw bytes of an encoded value into a QByteArray so they can be compared with, or
    // written as, a settings value.
    return QByteArray(reinterpret_cast<const char*>(value.data()), static_cast<qsizetype>(value.size()));
}

class MainWindowTest : public ::testing::Test {
protected:
    // Clearing here keeps placement and pane visibility saved by an earlier test out of this one.
    void SetUp() override { stateStore().clear(); }

    // Assigning a new Console destroys the previous one, so any window composed over it must
    // already be reset.
    std::unique_ptr<MainWindow> open(const std::string& settings = "Disable\r\n\r\n\r\n\r\n\r\n\r\nDisable\r\n4000\r\n30")
    {
        dir.write("settings.txt", settings);
        console = std::make_unique<Console>(WorkingDirectory(dir.path()), prompter, [] { return true; });
        return composeMainWindow(*console);
    }

    test::TempDir dir;
    test::RecordingPrompter prompter;
    std::unique_ptr<Console> console;
};

// Separators become "-" so that the expected lists show where menu groups break.
QStringList menuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? "-" : action->text());
    return texts;
}

// Matches the menu bar entry by its full text, mnemonic ampersand included, and returns nullptr
// when no title matches.
QMenu* topMenu(MainWindow& window, const QString& title)
{
    for (QAction* action : window.menuBar()->actions())
        if (action->text() == title)
            return action->menu();
    return nullptr;
}

TEST_F(MainWindowTest, MenusCarryLabelsKeysAndTexts)
{
    auto window = open();
    EXPECT_EQ(window->windowTitle(), "Quenda Manager V2");
    QStringList titles;
    for (const QAction* action : window->menuBar()->actions())
        titles << action->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Search", "&Device", "&View", "&Log", "&Help"}));
    EXPECT_EQ(menuTexts(topMenu(*window, "&File")), (QStringList{"&Clear\tAlt+C", "-", "E&xit\tAlt+X"}));
    EXPECT_EQ(menuTexts(topMenu(*window, "&Search")), (QStringList{"&Quick Connect\tCtrl+Q", "&Probe\tCtrl+P"}));
    EXPECT_EQ(menuTexts(topMenu(*window, "&Device")),
              (QStringList{"Se&t\tCtrl+T", "&Reboot\tCtrl+R", "D&iagnosis\tCtrl+I", "Configure", "-",
                           "&Memo\tCtrl+M", "-", "&Load\tCtrl+L", "&Save\tCtrl+S",
                           "Compare with saved configuration...", "-", "&Delete\tCtrl+D",
                           "Delete &All", "-", "&Options\tCtrl+O"}));
    // The fourth Device entry, "Configure", carries a submenu rather than a command.
    const QMenu* configure = topMenu(*window, "&Device")->actions().at(3)->menu();
    ASSERT_NE(configure, nullptr);
    EXPECT_EQ(menuTexts(configure),
              (QStringList{"&Web\tCtrl+Shift+W", "&Telnet\tCtrl+Shift+T", "&SSH\tCtrl+Shift+S"}));
    EXPECT_EQ(menuTexts(topMenu(*window, "&View")),
              (QStringList{"&Toolbar", "&Status Bar", "-", "&Device List", "Trap &Receiver", "&Memo",
                           "&Locating Server", "&History"}));
    EXPECT_EQ(menuTexts(topMenu(*window, "&Help")), (QStringList{"&Help\tF1", "-", "&About Quenda Manager..."}));

    const QAction* set = window->action(CommandId::Set);
    EXPECT_EQ(set->statusTip(), "Set the properties of the selected device");
    EXPECT_EQ(set->toolTip(), "Set");
    EXPECT_EQ(set->shortcut(), QKeySequence("Ctrl+T"));
    EXPECT_TRUE(window->action(CommandId::DeleteAll)->shortcut().isEmpty());
    EXPECT_EQ(window->action(CommandId::Clear)->shortcut(), QKeySequence("Alt+C"));
}

TEST_F(MainWindowTest, ToolbarOrderAndFilters)
{
    auto window = open();
    const auto* toolbar = window->findChild<QToolBar*>("MainToolbar");
    ASSERT_NE(toolbar, nullptr);
    QStringList order;
    for (QAction* action : toolbar->actions()) {
        if (action->isSeparator())
            order << "|";
        else if (QWidget* widget = toolbar->widgetForAction(action); widget && qobject_cast<QComboBox*>(widget))
            order << widget->objectName();
        else
            order << action->toolTip();
    }
    EXPECT_EQ(order, (QStringList{"Exit", "|", "Load", "Save", "|", "Quick Connect", "Probe", "|", "Set",
                                  "Reboot", "|", "Diagnosis", "|", "Help", "ClassFilter", "PortFilter", "|",
                                  "Clear", "|", "Delete", "Delete All", "|", "Memo", "|", "Options"}));

    QComboBox* classes = window->classFilter();
    QComboBox* ports = window->portFilter();
    EXPECT_EQ(classes->width(), 160);
    EXPECT_EQ(classes->currentText(), "All classes");
    EXPECT_EQ(ports->width(), 100);
    EXPECT_EQ(ports->currentText(), "All ports");
    EXPECT_EQ(ports->toolTip(), "Only for the QX100/200/400");
    EXPECT_FALSE(ports->isEnabled());

    // With "All classes" at index 0, Network is at 1 and Serial Port at 2; ports is set to 2 so
    // the reset to 0 on activation can be seen.
    classes->addItems({"Network", "Serial Port"});
    ports->addItems({"/Port/1", "/Port/2"});
    ports->setCurrentIndex(2);
    QSignalSpy chosen(&window->shell(), &Shell::classChosen);
    // Activating Serial Port enables the port filter and resets it to "All ports"; activating
    // Network then disables it and resets it again, and each activation emits classChosen with its
    // index, so the second emission carries 1.
    emit classes->activated(2);
    EXPECT_TRUE(ports->isEnabled());
    EXPECT_EQ(ports->currentIndex(), 0);
    ports->setCurrentIndex(1);
    emit classes->activated(1);
    EXPECT_FALSE(ports->isEnabled());
    EXPECT_EQ(ports->currentIndex(), 0);
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(1).at(0).toInt(), 1);
}

TEST_F(MainWindowTest, EveryToolbarCommandHasAThemedIcon)
{
    auto window = open();
    const auto* toolbar = window->findChild<QToolBar*>("MainToolbar");
    ASSERT_NE(toolbar, nullptr);
    for (QAction* action : toolbar->actions()) {
        if (action->isSeparator() || qobject_cast<QComboBox*>(toolbar->widgetForAction(action)))
            continue;
        SCOPED_TRACE(action->toolTip().toStdString());
        // Drawn by the icon theme (its freedesktop name), at the toolbar's size and twice that.
        EXPECT_FALSE(action->icon().name().isEmpty());
        // A null pixmap at either size would mean the theme could not draw the icon.
        EXPECT_FALSE(action->icon().pixmap(16, 16).isNull());
        EXPECT_FALSE(action->icon().pixmap(32, 32).isNull());
    }
}

TEST_F(MainWindowTest, StatusBarShowsTheCommandPromptThenReadyAgain)
{
    auto window = open();
    QStatusBar* bar = window->statusBar();
    EXPECT_EQ(bar->currentMessage(), "Ready");
    QAction* probe = window->action(CommandId::Probe);
    // Sending the tip event directly stands in for hovering the action; the event with an empty
    // tip below brings "Ready" back.
    QStatusTipEvent tip(probe->statusTip());
    QApplication::sendEvent(window.get(), &tip);
    EXPECT_EQ(bar->currentMessage(), probe->statusTip());
    EXPECT_FALSE(probe->statusTip().isEmpty());
    QStatusTipEvent left{QString()};
    QApplication::sendEvent(window.get(), &left);
    EXPECT_EQ(bar->currentMessage(), "Ready");
}

TEST_F(MainWindowTest, EnabledStateFollowsTheConsole)
{
    auto window = open("Enable\r\ntavrin\r\n\r\n\r\n\r\n\r\nEnable\r\n4000\r\n30");
    // Each action is compared with isCommandEnabled for the console's current context, so the
    // window's wiring is checked against the rule function rather than a hand-written list; the
    // explicit checks after each call pin a few results.
    const auto expectMatchesRules = [&](const char* state) {
        const CommandContext context = console->commandContext();
        for (const CommandInfo& info : commandTable())
            EXPECT_EQ(window->action(info.id)->isEnabled(), isCommandEnabled(info.id, context))
                << state << ": " << info.tooltip;
    };
    expectMatchesRules("idle");
    EXPECT_TRUE(window->action(CommandId::Probe)->isEnabled());
    EXPECT_TRUE(window->action(CommandId::ViewTrapReceiver)->isEnabled()) << "trap port free, line 1 Enable";
    EXPECT_TRUE(window->action(CommandId::ViewLocatingServer)->isEnabled());
    EXPECT_FALSE(window->action(CommandId::Set)->isEnabled());

    console->setBusy(true);
    expectMatchesRules("busy");
    EXPECT_FALSE(window->action(CommandId::Probe)->isEnabled());
    EXPECT_FALSE(window->action(CommandId::Clear)->isEnabled());
    // Options stays available while busy, unlike Probe and Clear.
    EXPECT_TRUE(window->action(CommandId::Options)->isEnabled());

    console->setBusy(false);
    console->setLowerPane(LowerPane::Monitor);
    console->setMonitorPortSelected(true);
    expectMatchesRules("monitor with a port row");
    EXPECT_TRUE(window->action(CommandId::Diagnosis)->isEnabled());
}

TEST_F(MainWindowTest, DisabledSettingsDisableTrapAndLocatingCommands)
{
    auto window = open();
    EXPECT_FALSE(window->action(CommandId::ViewTrapReceiver)->isEnabled());
    EXPECT_FALSE(window->action(CommandId::LogSnmpTrap)->isEnabled());
    EXPECT_FALSE(window->action(CommandId::ViewLocatingServer)->isEnabled());
}

TEST_F(MainWindowTest, PanesDockedAndRestoredFromViewStatus)
{
    auto window = open();
    // Each pane's caption, dock area and default visibility with no saved LastViewStatus.
    const struct {
        Pane pane;
        const char* caption;
        Qt::DockWidgetArea area;
        bool shown;
    } expected[] = {{Pane::DeviceList, "DeviceList", Qt::LeftDockWidgetArea, true},
                    {Pane::Trap, "Trap", Qt::LeftDockWidgetArea, false},
                    {Pane::Memo, "Memo", Qt::LeftDockWidgetArea, true},
                    {Pane::LocatingServer, "Locating Server", Qt::BottomDockWidgetArea, false}};
    for (const auto& e : expected) {
        EXPECT_EQ(window->dock(e.pane)->windowTitle(), e.caption);
        EXPECT_EQ(window->dockWidgetArea(window->dock(e.pane)), e.area) << e.caption;
        EXPECT_EQ(!window->dock(e.pane)->isHidden(), e.shown) << e.caption;
    }
    EXPECT_TRUE(window->action(CommandId::ViewDeviceList)->isChecked());
    EXPECT_FALSE(window->action(CommandId::ViewTrapReceiver)->isChecked());

    // Triggering the view action toggles the dock and keeps the action's check mark in step with
    // it.
    window->action(CommandId::ViewMemo)->trigger();
    EXPECT_TRUE(window->dock(Pane::Memo)->isHidden());
    EXPECT_FALSE(window->action(CommandId::ViewMemo)->isChecked());
    window.reset();

    // The flags are in the order DeviceList, Trap, Memo, LocatingServer, as the checks below show,
    // and they override every default.
    stateStore().setValue("LastViewStatus", bytes(encodePaneVisibility({false, true, false, true})));
    window = open();
    EXPECT_TRUE(window->dock(Pane::DeviceList)->isHidden());
    EXPECT_FALSE(window->dock(Pane::Trap)->isHidden());
    EXPECT_TRUE(window->dock(Pane::Memo)->isHidden());
    EXPECT_FALSE(window->dock(Pane::LocatingServer)->isHidden());
}

TEST_F(MainWindowTest, PaneSizesSurviveARestart)
{
    auto window = open();
    QDockWidget* devices = window->dock(Pane::DeviceList);
    window->resizeDocks({devices}, {420}, Qt::Horizontal);
    window->resizeDocks({devices}, {260}, Qt::Vertical);
    const QSize before = devices->size();
    // Guards that the resize actually moved the width away from the default; otherwise the restore
    // check would pass without testing anything.
    ASSERT_NE(before.width(), 350) << "the size differs from the default";
    // Closing the window is what saves dock sizes; reset alone would skip that step.
    window->close();
    window.reset();

    window = open();
    EXPECT_EQ(window->dock(Pane::DeviceList)->size(), before);
    EXPECT_FALSE(window->dock(Pane::DeviceList)->isHidden());
}

TEST_F(MainWindowTest, ARestartedWindowComesBackWithTheGeometryItClosedWith)
{
    auto window = open();
    window->show();
    window->setGeometry(70, 90, 1010, 690);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QRect closed = window->geometry();
    window->close();
    window.reset();
    // Each restart compares against the geometry of the previous close, so any drift that builds
    // up over repeated open and close cycles shows.
    for (int restart = 0; restart < 3; ++restart) {
        window = open();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Let a frame fitting after showing take place, as it would on a desktop.
        QCoreApplication::processEvents();
        EXPECT_EQ(window->geometry(), closed) << "restart " << restart;
        closed = window->geometry();
        window->close();
        window.reset();
    }
}

TEST_F(MainWindowTest, ClosingWritesPlacementAndVisibilityAfterShutdownSteps)
{
    // The seeded rect holds left, top, right and bottom, and the new window reports it as its
    // placement.
    stateStore().setValue("LastWindowPos", bytes(encodeWindowRect({40, 30, 1040, 830})));
    auto window = open();
    EXPECT_EQ(window->placement(), (WindowRect{40, 30, 1040, 830}));
    QStringList order;
    // The shutdown step asserts that LastViewStatus is still unwritten when it runs, which proves
    // that shutdown steps run before the visibility is saved.
    console->addShutdownStep([&] {
        order << "device list";
        EXPECT_TRUE(stateStore().value("LastViewStatus").isNull()) << "device list is written first";
    });
    window->show();
    // With the default settings the Locating Server command is disabled, so it is forced on before
    // its dock is shown.
    window->action(CommandId::ViewLocatingServer)->setEnabled(true);
    window->dock(Pane::LocatingServer)->show();
    window->dock(Pane::Memo)->hide();
    window->move(60, 70);
    window->resize(900, 700);
    const QRect outer = window->frameGeometry();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(order, QStringList{"device list"});

    const QByteArray position = stateStore().value("LastWindowPos").toByteArray();
    ASSERT_EQ(position.size(), 16);
    const auto rect = decodeWindowRect({reinterpret_cast<const uint8_t*>(position.data()), 16});
    // The saved rect uses the outer frame with right = left + width, so a frame at x 60 with width
    // 910 stores 970 as the third value.
    EXPECT_EQ(rect, (WindowRect{outer.left(), outer.top(), outer.left() + outer.width(), outer.top() + outer.height()}));
    const QByteArray visibility = stateStore().value("LastViewStatus").toByteArray();
    // DeviceList keeps its default, Trap stays hidden, Memo was hidden and LocatingServer was
    // shown above, giving true, false, false, true.
    EXPECT_EQ(visibility, bytes(encodePaneVisibility({true, false, false, true})));
}

TEST_F(MainWindowTest, ViewSwitcherSwitchesPanesAndIgnoresClicksWhileBusy)
{
    auto window = open();
    window->show();
    ViewSwitcher* switcher = window->viewSwitcher();
    EXPECT_EQ(switcher->height(), 25);
    EXPECT_EQ(switcher->look(ViewSwitcher::Button::Configuration), ViewSwitcher::Look::Pressed);
    EXPECT_EQ(switcher->look(ViewSwitcher::Button::Monitor), ViewSwitcher::Look::Normal);
    // Configuration is pressed at start, matching the configuration view as the lower pane.
    EXPECT_EQ(window->currentLowerPane(), configurationViewOf(*window));

    QSignalSpy monitor(&window->shell(), &Shell::monitorRequested);
    QSignalSpy refresh(&window->shell(), &Shell::configurationRefreshRequested);
    const QPoint monitorButton = switcher->buttonRect(ViewSwitcher::Button::Monitor).center();
    const QPoint configurationButton = switcher->buttonRect(ViewSwitcher::Button::Configuration).center();

    QTest::mouseMove(switcher, monitorButton);
    EXPECT_EQ(switcher->look(ViewSwitcher::Button::Monitor), ViewSwitcher::Look::Hover);
    // Clicking the button that is already pressed emits no refresh request.
    QTest::mouseClick(switcher, Qt::LeftButton, {}, configurationButton);
    EXPECT_EQ(refresh.count(), 0) << "already pressed";
    // The click emits monitorRequested once; the test then switches panes itself through
    // showMonitorPane, which also updates the console's lower pane and the button look.
    QTest::mouseClick(switcher, Qt::LeftButton, {}, monitorButton);
    EXPECT_EQ(monitor.count(), 1);

    window->showMonitorPane();
    EXPECT_EQ(window->currentLowerPane(), monitorPaneOf(*window));
    EXPECT_EQ(console->lowerPane(), LowerPane::Monitor);
    EXPECT_EQ(switcher->look(ViewSwitcher::Button::Monitor), ViewSwitcher::Look::Pressed);

    console->setBusy(true);
    // While the console is busy, the switcher ignores the click and the monitor pane stays.
    QTest::mouseClick(switcher, Qt::LeftButton, {}, configurationButton);
    EXPECT_EQ(window->currentLowerPane(), monitorPaneOf(*window)) << "clicks are ignored while busy";
    console->setBusy(false);
    // Once the console is idle, the Configuration click switches back, sets the console's lower
    // pane and emits one refresh request.
    QTest::mouseClick(switcher, Qt::LeftButton, {}, configurationButton);
    EXPECT_EQ(window->currentLowerPane(), configurationViewOf(*window));
    EXPECT_EQ(console->lowerPane(), LowerPane::Configuration);
    EXPECT_EQ(refresh.count(), 1);
}

TEST_F(MainWindowTest, AboutBoxTexts)
{
    auto window = open();
    QString caption;
    QString text;
    QString button;
    // trigger blocks inside the message box's own event loop, so this zero-delay timer runs while
    // the box is open, reads its texts and accepts it to let trigger return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        button = box->buttons().at(0)->text();
        box->accept();
    });
    window->action(CommandId::About)->trigger();
    EXPECT_EQ(caption, "About Quenda Manager");
    EXPECT_EQ(text, "Quenda Manager Version 2.0.3");
    EXPECT_EQ(button, "OK");
}

using test::inkIn;

// Maps a widget-local rect into window coordinates, keeping its size, so it can index the grabbed
// window image.
QRect rectIn(const QWidget* window, const QWidget* widget, QRect local)
{
    return QRect(widget->mapTo(window, local.topLeft()), local.size());
}

TEST_F(MainWindowTest, RendersOffscreen)
{
    // One registration line gives the device list exactly one row to draw.
    dir.write("Registration.txt", "Lab_Rack_1 10.0.0.9 00:01:02:0a:0b:01 01 1.0 2 probe STATUS_EMPTY_ID\n");
    auto window = open();
    window->resize(1024, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QImage image = window->grab().toImage();
    ASSERT_EQ(image.size(), window->size());
    // The image is saved only when the environment variable names a directory.
    const QString target = qEnvironmentVariable("QUENDA_SCREENSHOT_DIR");
    if (!target.isEmpty())
        image.save(target + "/main_window.png");

    // The menu titles and the toolbar's buttons are drawn.
    EXPECT_GT(inkIn(image, rectIn(window.get(), window->menuBar(), window->menuBar()->rect())), 50);
    const auto* toolbar = window->findChild<QToolBar*>("MainToolbar");
    ASSERT_NE(toolbar, nullptr);
    EXPECT_GT(inkIn(image, rectIn(window.get(), toolbar, toolbar->rect())), 50);

    // The device list shows its one device: text in the first row, nothing in the second.
    auto* pane = qobject_cast<DeviceListPane*>(window->dock(Pane::DeviceList)->widget());
    ASSERT_NE(pane, nullptr);
    DeviceListView* view = pane->view();
    const QRect firstRow = view->visualRect(view->model()->index(0, 0));
    ASSERT_FALSE(firstRow.isEmpty());
    EXPECT_GT(inkIn(image, rectIn(window.get(), view->viewport(), firstRow)), 20);
    // The rect one row-height lower covers the empty second row, so any ink there would mean a
    // phantom row.
    EXPECT_EQ(inkIn(image, rectIn(window.get(), view->viewport(), firstRow.translated(0, firstRow.height()))), 0);
}

}  // namespace
