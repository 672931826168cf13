/*
 * Drives the composed main window as an operator would and checks its dockable panes, their title
 * bars, the View menu, the menu images and the colours in light and dark palettes. The fixture
 * writes a settings file and a registration file into a temporary folder, builds a Console on that
 * folder, seeds the saved window rectangle and then composes and shows the window. Window and pane
 * state persist through one native settings store. SetUp empties that store, so only what a test
 * writes or saves during its run is read back. Some tests save state by closing a window and then
 * reopen it with open().
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QContextMenuEvent>

#include "app/console.h"
#include "app/window_state.h"
#include "app/gui/composition.h"
#include "app/gui/main_window.h"
#include "ui/gui/pane_sizer.h"
#include "ui/gui/pane_title_bar.h"
#include "ui/gui/toolbar_icons.h"
#include "inventory/gui/device_list_pane.h"
#include "inventory/gui/device_list_view.h"
#include "memo/gui/memo_pane.h"
#include "monitor/gui/monitor_pane.h"
#include "support/image_ink.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

using namespace quenda;

namespace {

QSettings stateStore()
{
    // Every test and the window itself read and write this one user-scope native store. Writing to
    // it before open() decides what the composed window restores.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Morvant", "RURodudoz");
}

// Pairs each pane with the title it shows while floating and the text of its View menu item. The
// title also labels failure messages.
struct PaneCommand {
    Pane pane;
    const char* caption;
    const char* viewItem;
};

constexpr PaneCommand kPanes[] = {{Pane::DeviceList, "DeviceList", "&Device List"},
                                  {Pane::Trap, "Trap", "Trap &Receiver"},
                                  {Pane::Memo, "Memo", "&Memo"},
                                  {Pane::LocatingServer, "Locating Server", "&Locating Server"}};

// The main window with the trap receiver and the locating server enabled, so that every
// pane has its View command.
class WindowFurnitureTest : public ::testing::Test {
protected:
    // The variable is set before SetUp and open(), so the composed window sees it. The destructor
    // removes it again.
    WindowFurnitureTest() { qputenv("QUENDA_TRAP_PORT", "40162"); }
    ~WindowFurnitureTest() override
    {
        // window is null when a test never composed one or already reset it.
        if (window)
            window->close();
        qunsetenv("QUENDA_TRAP_PORT");
    }
    // Starts each test with no saved pane sizes, placements or window rectangle.
    void SetUp() override { stateStore().clear(); }

    // A fatal assertion in here returns only from open(), not from the calling test. The order
    // matters: the files must exist before the Console reads them, and the rectangle must be
    // stored before composeMainWindow restores it.
    void open()
    {
        dir.write("settings.txt", "Enable\r\npublic\r\n\r\n\r\n\r\n\r\nEnable\r\n40400\r\n30");
        dir.write("Registration.txt", "Lab_Rack_1 127.0.0.9 00:01:02:0a:0b:01 01 1.0 2 probe STATUS_EMPTY_ID\n");
        console = std::make_unique<Console>(WorkingDirectory(dir.path()), prompter, [] { return true; });
        // Room for a 350-pixel pane on each side of the configuration view.
        const StateBytes placement = encodeWindowRect({0, 0, 1280, 900});
        // Only the first 16 bytes of the encoded rectangle are stored under LastWindowPos.
        stateStore().setValue("LastWindowPos", QByteArray(reinterpret_cast<const char*>(placement.data()), 16));
        window = composeMainWindow(*console);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Null when the window has no dock for that pane.
    QDockWidget* dock(Pane pane) const { return window->dock(pane); }
    // Null when the dock's title bar is not a PaneTitleBar. button() then dereferences that null.
    static PaneTitleBar* titleBar(QDockWidget* dock) { return qobject_cast<PaneTitleBar*>(dock->titleBarWidget()); }
    static QToolButton* button(QDockWidget* dock, const char* name)
    {
        // Finds the button by object name ("PaneFloatButton", "PaneCloseButton"). It is null when
        // no such child exists.
        return titleBar(dock)->findChild<QToolButton*>(name);
    }
    // Lays out what the last change asked for.
    static void settle() { QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); }
    // Searches the menu bar by the exact text "&View", mnemonic included. It returns null when no
    // such menu exists.
    QMenu* viewMenu() const
    {
        for (QAction* action : window->menuBar()->actions())
            if (action->text() == "&View")
                return action->menu();
        return nullptr;
    }
    // Calls viewMenu() without a null check, so a View menu must exist. The text must match
    // exactly, mnemonic included.
    QAction* viewItem(const char* text) const
    {
        for (QAction* action : viewMenu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    // Members are destroyed in reverse order, so the window goes before the Console it was
    // composed on, and the folder goes last.
    test::TempDir dir;
    test::RecordingPrompter prompter;
    std::unique_ptr<Console> console;
    std::unique_ptr<MainWindow> window;
};

// Saved as NAME.png in $QUENDA_SCREENSHOT_DIR when that is set.
void keep(const QImage& image, const QString& name)
{
    // Images are kept only when the variable is set and non-empty. A failed save is ignored.
    if (const QString folder = qEnvironmentVariable("QUENDA_SCREENSHOT_DIR"); !folder.isEmpty())
        image.save(folder + "/" + name + ".png");
}

TEST_F(WindowFurnitureTest, DeviceListOpensWithItsWholeColumnsInSight)
{
    // A horizontal scrollbar maximum of 0 means no column reaches past the view's width.
    open();
    auto* devices = qobject_cast<DeviceListPane*>(dock(Pane::DeviceList)->widget());
    ASSERT_NE(devices, nullptr);
    EXPECT_GE(dock(Pane::DeviceList)->width(), 350);
    EXPECT_EQ(devices->view()->horizontalScrollBar()->maximum(), 0) << "the MAC column is cut";
}

// The pane itself is the signal spy's sender, so the count below covers only this pane's
// float/dock changes.
TEST_F(WindowFurnitureTest, EveryPaneFloatsAtItsFloatingSizeAndDocksOnEverySide)
{
    open();
    for (const PaneCommand& p : kPanes) {
        QDockWidget* pane = dock(p.pane);
        pane->show();
        QSignalSpy floated(pane, &QDockWidget::topLevelChanged);
        // One click on the title bar's float button must float the pane and change its top-level
        // state exactly once.
        QTest::mouseClick(button(pane, "PaneFloatButton"), Qt::LeftButton);
        ASSERT_EQ(floated.count(), 1) << p.caption;
        EXPECT_TRUE(pane->isFloating()) << p.caption;
        EXPECT_TRUE(pane->isWindow()) << p.caption;
        // 350 x 150 is the size a pane takes on its first float, before the operator has resized
        // it.
        EXPECT_EQ(pane->size(), QSize(350, 150)) << p.caption;
        EXPECT_EQ(pane->windowTitle(), p.caption);

        for (Qt::DockWidgetArea area : {Qt::RightDockWidgetArea, Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea,
                                        Qt::LeftDockWidgetArea}) {
            // Dropped on a side of the window.
            pane->setFloating(false);
            // The areas are visited in the order right, top, bottom, left, so each pane ends
            // docked at the left.
            window->addDockWidget(area, pane);
            // Docking posts layout requests. Without settling, the sizes read below would still be
            // the old ones.
            settle();
            EXPECT_FALSE(pane->isFloating()) << p.caption;
            EXPECT_EQ(window->dockWidgetArea(pane), area) << p.caption;
            // Docked at the left or right the pane is 350 wide (wider when its content asks
            // for it), at the top or bottom 150 high.
            if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea)
                EXPECT_EQ(pane->width(), std::max(350, pane->widget()->sizeHint().width()))
                    << p.caption << " area " << area;
            else
                EXPECT_EQ(pane->height(), 150) << p.caption << " area " << area;
        }
        // The float button, or a double-click on the caption, docks a floating pane again
        // where it was.
        QTest::mouseClick(button(pane, "PaneFloatButton"), Qt::LeftButton);
        ASSERT_TRUE(pane->isFloating());
        // The second click docks the pane again at the left, the last area it was docked in.
        QTest::mouseClick(button(pane, "PaneFloatButton"), Qt::LeftButton);
        EXPECT_FALSE(pane->isFloating());
        EXPECT_EQ(window->dockWidgetArea(pane), Qt::LeftDockWidgetArea) << p.caption;
        // (10, 5) lies on the caption text side of the bar, away from the buttons at its right.
        QTest::mouseDClick(titleBar(pane), Qt::LeftButton, {}, QPoint(10, 5));
        EXPECT_TRUE(pane->isFloating()) << p.caption;
        QTest::mouseDClick(titleBar(pane), Qt::LeftButton, {}, QPoint(10, 5));
        EXPECT_FALSE(pane->isFloating()) << p.caption;
    }
}

// Docked left/right, docked top/bottom and floating each keep a size of their own in the pane's
// PaneSizer.
TEST_F(WindowFurnitureTest, EachStateKeepsTheSizeTheOperatorGaveIt)
{
    open();
    QDockWidget* memo = dock(Pane::Memo);
    // Sets the memo's left-column width to 280 before any other state is touched.
    window->resizeDocks({memo}, {280}, Qt::Horizontal);
    settle();
    ASSERT_EQ(memo->width(), 280);
    memo->setFloating(true);
    // This floating size must not leak into the docked sizes.
    memo->resize(420, 260);
    memo->setFloating(false);
    window->addDockWidget(Qt::BottomDockWidgetArea, memo);
    settle();
    // The bottom area never had an operator size, so it takes the default height of 150, not the
    // 260 from floating.
    EXPECT_EQ(memo->height(), 150);

    // Only the left side was resized. Coming back to 280 on the right shows that both sides use
    // the one vertical width.
    window->addDockWidget(Qt::RightDockWidgetArea, memo);
    settle();
    EXPECT_EQ(memo->width(), 280) << "the left/right width is shared by both sides";
    memo->setFloating(true);
    EXPECT_EQ(memo->size(), QSize(420, 260));
    // vertical.cx and floating are the stored values behind the widths and sizes checked above.
    const BarSizes sizes = memo->findChild<PaneSizer*>()->sizes();
    EXPECT_EQ(sizes.vertical.cx, 280);
    EXPECT_EQ(sizes.floating, (BarSize{420, 260}));
}

// Saved placement outlives the window: closing it stores the state, and the second open() composes
// a new window from the same store.
TEST_F(WindowFurnitureTest, FloatingAndMovedPanesComeBackAsTheyWereAfterARestart)
{
    open();
    QDockWidget* memo = dock(Pane::Memo);
    memo->setFloating(true);
    memo->resize(310, 190);  // within the smallest test screen (400 x 300 at 200 %)
    QDockWidget* locator = dock(Pane::LocatingServer);
    locator->show();
    window->addDockWidget(Qt::RightDockWidgetArea, locator);
    // Resizes the locating server after it has been docked on the right, so 290 is its right-side
    // width.
    window->resizeDocks({locator}, {290}, Qt::Horizontal);
    settle();
    ASSERT_EQ(locator->width(), 290);
    window->close();
    // Destroys the first window before composing the second, so only one window exists at a time.
    window.reset();

    open();
    EXPECT_TRUE(dock(Pane::Memo)->isFloating());
    EXPECT_EQ(dock(Pane::Memo)->size(), QSize(310, 190));
    EXPECT_EQ(window->dockWidgetArea(dock(Pane::LocatingServer)), Qt::RightDockWidgetArea);
    EXPECT_EQ(dock(Pane::LocatingServer)->width(), 290);
}

// Every pane goes through hide and show with its View item. The memo then repeats the cycle while
// floating.
TEST_F(WindowFurnitureTest, CloseButtonHidesAPaneAndTheViewMenuBringsItBack)
{
    open();
    for (const PaneCommand& p : kPanes) {
        QDockWidget* pane = dock(p.pane);
        QAction* item = viewItem(p.viewItem);
        ASSERT_NE(item, nullptr) << p.viewItem;
        // Some panes start hidden, so the View item first shows them to give the close button
        // something to hide.
        if (pane->isHidden())
            item->trigger();
        ASSERT_FALSE(pane->isHidden()) << p.caption;
        // The menu's check and enabled states are refreshed when it is about to show, so the
        // signal is sent by hand.
        emit viewMenu()->aboutToShow();
        EXPECT_TRUE(item->isEnabled()) << p.viewItem;
        EXPECT_TRUE(item->isChecked()) << p.viewItem;

        QTest::mouseClick(button(pane, "PaneCloseButton"), Qt::LeftButton);
        EXPECT_TRUE(pane->isHidden()) << p.caption;
        EXPECT_FALSE(item->isChecked()) << p.viewItem;

        item->trigger();
        EXPECT_FALSE(pane->isHidden()) << p.caption;
        EXPECT_TRUE(item->isChecked()) << p.viewItem;
        // A pane brought back returns to its home area. For the locating server that is the
        // bottom, for the others the left.
        EXPECT_EQ(window->dockWidgetArea(pane), p.pane == Pane::LocatingServer ? Qt::BottomDockWidgetArea
                                                                               : Qt::LeftDockWidgetArea);
    }
    // A floating pane closes and comes back floating.
    QDockWidget* memo = dock(Pane::Memo);
    memo->setFloating(true);
    QTest::mouseClick(button(memo, "PaneCloseButton"), Qt::LeftButton);
    EXPECT_FALSE(viewItem("&Memo")->isChecked());
    viewItem("&Memo")->trigger();
    EXPECT_TRUE(memo->isVisible());
    EXPECT_TRUE(memo->isFloating());
}

TEST_F(WindowFurnitureTest, RightClickOnACaptionOffersTheViewCommands)
{
    // The same settings file as open() except for two lines. With it, the trap receiver and
    // locating server items are listed but disabled, as the expectations below show. No window
    // rectangle is seeded here.
    dir.write("settings.txt", "Disable\r\npublic\r\n\r\n\r\n\r\n\r\nDisable\r\n40400\r\n30");
    console = std::make_unique<Console>(WorkingDirectory(dir.path()), prompter, [] { return true; });
    window = composeMainWindow(*console);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    PaneTitleBar* caption = titleBar(dock(Pane::Memo));
    // The event carries the position both local to the caption and in global coordinates.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 5), caption->mapToGlobal(QPoint(10, 5)));
    QApplication::sendEvent(caption, &click);
    // The caption's menu must be the active popup once the event has been handled.
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    keep(popup->grab().toImage(), "view_popup");
    QStringList items;
    QStringList enabled;
    // Texts are taken before any item is chosen, because choosing one closes the popup.
    for (const QAction* action : popup->actions()) {
        items << action->text();
        if (action->isEnabled())
            enabled << action->text();
    }
    // The one copy of each command: choosing Memo hides the memo pane.
    popup->setActiveAction(popup->actions().at(4));
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(items, (QStringList{"&Toolbar", "&Status Bar", "&Device List", "Trap &Receiver", "&Memo",
                                  "&Locating Server"}));
    EXPECT_EQ(enabled, (QStringList{"&Toolbar", "&Status Bar", "&Device List", "&Memo"}));
    EXPECT_TRUE(dock(Pane::Memo)->isHidden());
    // The popup item and the window's ViewMemo command share one checked state.
    EXPECT_FALSE(window->action(CommandId::ViewMemo)->isChecked());

    // Inside a pane's contents the panes have their own menus, or none.
    auto* memo = qobject_cast<MemoPane*>(dock(Pane::Memo)->widget());
    // The memo is shown again, since choosing Memo hid it and its editor must be on screen to
    // receive the event.
    dock(Pane::Memo)->show();
    QContextMenuEvent inside(QContextMenuEvent::Mouse, QPoint(20, 20), memo->edit()->mapToGlobal(QPoint(20, 20)));
    // The event goes to the editor's viewport, where a plain-text edit takes its context-menu
    // events.
    QApplication::sendEvent(memo->edit()->viewport(), &inside);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// The colour a title bar is drawn with, a few pixels in from its left edge.
QString captionPixel(PaneTitleBar* bar)
{
    // Reads column 2 of the bar's middle row. name() gives "#rrggbb" with alpha dropped, so it
    // compares with the names taken from captionColours.
    return bar->grab().toImage().pixelColor(2, bar->height() / 2).name();
}

TEST_F(WindowFurnitureTest, CaptionColourFollowsTheKeyboardFocus)
{
    open();
    // Caption colour depends on focus inside an active window, so the window must be active before
    // focus is moved.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    PaneTitleBar* devices = titleBar(dock(Pane::DeviceList));
    PaneTitleBar* memo = titleBar(dock(Pane::Memo));
    const QPalette palette = devices->palette();
    // The active and inactive backgrounds are computed from the same palette the bars draw with.
    const QString active = PaneTitleBar::captionColours(palette, true).background.name();
    const QString inactive = PaneTitleBar::captionColours(palette, false).background.name();
    ASSERT_NE(active, inactive);
    EXPECT_EQ(active, palette.color(QPalette::Active, QPalette::Highlight).name());

    // Giving focus to a widget inside a pane marks that pane's caption as active and the others as
    // inactive.
    qobject_cast<DeviceListPane*>(dock(Pane::DeviceList)->widget())->view()->setFocus();
    EXPECT_EQ(captionPixel(devices), active);
    EXPECT_EQ(captionPixel(memo), inactive);

    qobject_cast<MemoPane*>(dock(Pane::Memo)->widget())->edit()->setFocus();
    EXPECT_EQ(captionPixel(devices), inactive);
    EXPECT_EQ(captionPixel(memo), active);

    // With focus outside every pane, no caption keeps the active colour.
    window->classFilter()->setFocus();  // outside every pane
    EXPECT_EQ(captionPixel(memo), inactive);
}

// For both palettes and both states, the background and text lightness must differ by more than
// 100 of the 0 to 255 range.
TEST(PaneCaptionColours, ReadableInLightAndDarkPalettes)
{
    QPalette dark(QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    QPalette light(QColor(239, 239, 239));
    light.setColor(QPalette::WindowText, Qt::black);
    light.setColor(QPalette::Highlight, QColor(48, 140, 198));
    light.setColor(QPalette::HighlightedText, Qt::white);
    for (const QPalette& palette : {light, dark})
        for (bool active : {true, false}) {
            const CaptionColours colours = PaneTitleBar::captionColours(palette, active);
            EXPECT_GT(std::abs(colours.background.lightness() - colours.text.lightness()), 100)
                << "window lightness " << palette.color(QPalette::Window).lightness() << " active " << active;
        }
}

// Values written before open() are read back when the window is composed. Sizes below a minimum
// are raised to it, and an entry that is not a number is ignored.
TEST_F(WindowFurnitureTest, StoredBarSizesAreUsedAndRaisedToTheMinimum)
{
    QSettings store = stateStore();
    store.setValue("ZERIdez2.BarState-SCBar-3/sizeFloatCX", 5);
    store.setValue("ZERIdez2.BarState-SCBar-3/sizeFloatCY", 260);
    store.setValue("ZERIdez2.BarState-SCBar-3/sizeVertCX", "not a number");
    store.setValue("ZERIdez2.BarState-SCBar-1/sizeVertCX", 300);
    store.setValue("ZERIdez2.BarState-SCBar-4/sizeHorzCY", 12);
    store.sync();
    open();
    // The stored vertical width of 300 applies directly to the device list column.
    EXPECT_EQ(dock(Pane::DeviceList)->width(), 300);
    const BarSizes memo = dock(Pane::Memo)->findChild<PaneSizer*>()->sizes();
    // A stored floating width of 5 is raised to 37. The height of 260 is already above its minimum
    // and is kept.
    EXPECT_EQ(memo.floating, (BarSize{37, 260}));
    // The memo's unreadable vertical width falls back to the shared column's width of 300.
    EXPECT_EQ(memo.vertical.cx, 300) << "the column is as wide as the device list";
    // A stored height of 12 is raised to 32. The width of 350 is the default.
    EXPECT_EQ(dock(Pane::LocatingServer)->findChild<PaneSizer*>()->sizes().horizontal, (BarSize{350, 32}));

    dock(Pane::Memo)->setFloating(true);
    // Floating uses the raised size, not the raw stored one.
    EXPECT_EQ(dock(Pane::Memo)->size(), QSize(37, 260));
}

// Every item of the menu and its submenus.
QList<QAction*> itemsOf(const QMenu* menu)
{
    // Recurses into submenus. The actions that open a submenu, and separators, are not listed
    // themselves.
    QList<QAction*> items;
    for (QAction* action : menu->actions()) {
        if (action->menu())
            items += itemsOf(action->menu());
        else if (!action->isSeparator())
            items << action;
    }
    return items;
}

// Toolbar buttons and menu items must be the same QAction objects, so each command has one image
// wherever it appears.
TEST_F(WindowFurnitureTest, MenusShowTheToolbarsImages)
{
    open();
    const auto* toolbar = window->findChild<QToolBar*>("MainToolbar");
    ASSERT_NE(toolbar, nullptr);
    QList<QAction*> mainMenuItems;
    for (QAction* title : window->menuBar()->actions())
        mainMenuItems += itemsOf(title->menu());
    int buttons = 0;
    for (QAction* button : toolbar->actions()) {
        // Separators and actions without an icon are not counted as buttons.
        if (button->isSeparator() || button->icon().isNull())
            continue;
        ++buttons;
        // The menu item is the button's own command, so both show one image.
        EXPECT_TRUE(mainMenuItems.contains(button)) << button->text().toStdString();
    }
    // Exactly 14 toolbar actions carry an image.
    EXPECT_EQ(buttons, 14);

    auto* devices = qobject_cast<DeviceListPane*>(dock(Pane::DeviceList)->widget());
    QMenu* deviceMenu = devices->contextMenu();
    QMenu* monitorMenu = nullptr;
    // When several menus are titled "Monitor", the last one found is kept.
    for (QMenu* menu : monitorPaneOf(*window)->findChildren<QMenu*>())
        if (menu->title() == "Monitor")
            monitorMenu = menu;
    ASSERT_NE(deviceMenu, nullptr);
    ASSERT_NE(monitorMenu, nullptr);
    // The device menu's toolbar commands in menu order, with their shortcut text after the tab.
    const QStringList expectedDevice{"Se&t\tCtrl+T", "&Reboot\tCtrl+R", "D&iagnosis\tCtrl+I", "&Memo\tCtrl+M",
                                     "&Load\tCtrl+L", "&Save\tCtrl+S", "&Delete\tCtrl+D", "Delete &All",
                                     "&Options\tCtrl+O"};
    for (QMenu* menu : {deviceMenu, monitorMenu}) {
        int withImage = 0;
        QStringList toolbarCommands;
        for (QAction* item : menu->actions()) {
            // Commands without a toolbar button (Compare with saved configuration...) have no image to share.
            if (item->isSeparator() || item->menu() || !toolbar->actions().contains(item))
                continue;
            // The toolbar's own command: one image for both.
            EXPECT_FALSE(item->icon().isNull()) << item->text().toStdString();
            toolbarCommands << item->text();
            ++withImage;
        }
        if (menu == deviceMenu) {
            EXPECT_EQ(toolbarCommands, expectedDevice);
        }
        // Each of the two menus must show at least one of the toolbar's images.
        EXPECT_GT(withImage, 0);
    }
}

// A full dark palette for whole-window rendering. Disabled text is set to mid grey for three
// roles.
QPalette darkPalette()
{
    QPalette dark(QColor(53, 53, 53));
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::AlternateBase, QColor(45, 45, 45));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::ToolTipBase, QColor(35, 35, 35));
    dark.setColor(QPalette::ToolTipText, Qt::white);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(127, 127, 127));
    dark.setColor(QPalette::Disabled, QPalette::Light, QColor(53, 53, 53));
    return dark;
}

using test::inkIn;

// The caption's text, left of the buttons, in device independent pixels of the image.
QRect captionTextIn(const QImage& image, const QWidget* top, PaneTitleBar* bar)
{
    // Maps the left half of the bar into top's coordinates and scales it by the image's device
    // pixel ratio. Example: ratio 2, bar at (0, 30) in top, 200 x 20 gives QRect(0, 60, 200, 40).
    const qreal ratio = image.devicePixelRatio();
    const QRect local(bar->mapTo(top, QPoint(0, 0)), QSize(bar->width() / 2, bar->height()));
    return QRect((local.topLeft() * ratio), local.size() * ratio);
}

// Mean lightness of the drawn (opaque) pixels.
int drawnLightness(const QImage& image)
{
    // Only pixels with alpha above 200 count. With none, the result is -1. The mean uses integer
    // division.
    long sum = 0;
    long count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor pixel = image.pixelColor(x, y); pixel.alpha() > 200) {
                sum += pixel.lightness();
                ++count;
            }
    return count ? static_cast<int>(sum / count) : -1;
}

TEST(ToolbarImagesTest, StandOutFromTheWindowInLightAndDarkThemes)
{
    // The palette is restored after the loop. EXPECT failures are non-fatal, so the loop always
    // reaches that line.
    const QPalette original = QApplication::palette();
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? darkPalette() : original);
        // The Probe image at 16 x 15 is compared against the Window lightness of the palette now
        // in effect.
        const QImage image = toolbarIcon(CommandId::Probe, QApplication::style()).pixmap(16, 15).toImage();
        const int window = QApplication::palette().color(QPalette::Window).lightness();
        EXPECT_GT(std::abs(drawnLightness(image) - window), 90) << (dark ? "dark" : "light");
    }
    QApplication::setPalette(original);
}

TEST_F(WindowFurnitureTest, RendersDockedAndFloatingPanesAndMenusInLightAndDarkThemes)
{
    // Each theme composes its own window after the palette is set. That window reads the state the
    // previous one saved on close.
    const QPalette original = QApplication::palette();
    for (const bool dark : {false, true}) {
        const QString theme = dark ? "_dark" : "";
        QApplication::setPalette(dark ? darkPalette() : original);
        open();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        dock(Pane::LocatingServer)->show();
        // The memo has focus, so its caption is drawn in the active colour and the others in the
        // inactive one.
        qobject_cast<MemoPane*>(dock(Pane::Memo)->widget())->edit()->setFocus();
        settle();
        const QImage docked = window->grab().toImage();
        keep(docked, "panes_docked" + theme);
        for (Pane pane : {Pane::DeviceList, Pane::Memo}) {
            const QImage caption = titleBar(dock(pane))->grab().toImage();
            // Captions are kept at three times their size. The file name carries the pane's enum
            // value and the theme suffix.
            keep(caption.scaled(caption.size() * 3), QString("caption_%1%2").arg(int(pane)).arg(theme));
        }
        for (Pane pane : {Pane::DeviceList, Pane::Memo, Pane::LocatingServer})
            EXPECT_GT(inkIn(docked, captionTextIn(docked, window.get(), titleBar(dock(pane)))), 15)
                << "caption of pane " << int(pane) << (dark ? " in the dark theme" : "");

        QDockWidget* trap = dock(Pane::Trap);
        trap->show();
        trap->setFloating(true);
        const QImage floating = trap->grab().toImage();
        keep(floating, "pane_floating" + theme);
        // The floating pane is its own window, so its grab is mapped relative to the pane itself.
        EXPECT_GT(inkIn(floating, captionTextIn(floating, trap, titleBar(trap))), 15);

        QMenu* menu = qobject_cast<DeviceListPane*>(dock(Pane::DeviceList)->widget())->contextMenu();
        menu->popup(window->mapToGlobal(QPoint(100, 200)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        const QImage popup = menu->grab().toImage();
        keep(popup, "device_menu" + theme);
        // The image column holds the toolbar's pictures.
        EXPECT_GT(inkIn(popup, QRect(0, 0, static_cast<int>(24 * popup.devicePixelRatio()), popup.height())), 30);
        menu->close();

        // Closing and resetting each window before restoring the palette leaves the next iteration
        // a fresh start.
        window->close();
        window.reset();
        QApplication::setPalette(original);
    }
}

}  // namespace
