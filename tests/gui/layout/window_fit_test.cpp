// Every window and dialog fits the screen it opens on, with its buttons in reach. ctest runs
// this program twice: on a 1280x720 screen at 100 % and on a 1920x1080 screen at 200 %
// (QT_SCALE_FACTOR), the offscreen platform given the screen by a configuration file.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "app/console.h"
#include "app/gui/composition.h"
#include "app/gui/main_window.h"
#include "app/window_state_store.h"
#include "common/working_directory.h"
#include "diagnosis/gui/diagnosis_window.h"
#include "discovery/gui/probe_dialog.h"
#include "discovery/gui/quick_connect_dialog.h"
#include "inventory/device_table.h"
#include "inventory/gui/device_list_pane.h"
#include "inventory/gui/device_list_view.h"
#include "inventory/gui/password_dialog.h"
#include "memo/gui/memo_dialog.h"
#include "memo/memo_store.h"
#include "settings/console_settings.h"
#include "settings/gui/options_dialog.h"
#include "support/recording_prompter.h"
#include "support/row_vector_sink.h"
#include "support/screenshot.h"
#include "support/shipped_data.h"
#include "support/temp_dir.h"
#include "tools/gui/help_viewer.h"
#include "traps/gui/trap_log_dialog.h"
#include "ui/gui/screen_fit.h"

namespace quenda {
namespace {

// Returns the scale used in screenshot names: 100 without QT_SCALE_FACTOR, otherwise the factor
// times 100, so a factor of 2 gives 200.
QString scaleName()
{
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    return scale.isEmpty() ? QStringLiteral("100") : QString::number(scale.toDouble() * 100);
}

// The window lies inside the available screen and so does every button it shows.
void expectFits(QWidget& window, const char* name)
{
    // Showing the window and processing events lets it take its final geometry before it is
    // measured.
    window.show();
    QApplication::processEvents();
    // The whole frame, title bar included, must lie within the screen's available area.
    const QRect available = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(available.contains(frame))
        << name << ": " << frame.width() << "x" << frame.height() << "+" << frame.x() << "+" << frame.y()
        << " on a screen of " << available.width() << "x" << available.height();
    // A minimum size larger than the screen would keep the window from ever fitting, whatever size
    // it is given.
    EXPECT_LE(window.minimumSize().height(), available.height()) << name << " cannot shrink to the screen";
    EXPECT_LE(window.minimumSize().width(), available.width()) << name << " cannot shrink to the screen";
    // The window's client area in global coordinates; each button must lie inside both this area
    // and the screen.
    const QRect inside(window.mapToGlobal(QPoint(0, 0)), window.size());
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        // Only visible buttons with text that are not tool buttons are checked.
        if (!button->isVisibleTo(&window) || button->inherits("QToolButton") || button->text().isEmpty())
            continue;
        const QRect shown(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_TRUE(inside.contains(shown) && available.contains(shown))
            << name << ": the button \"" << button->text().toStdString() << "\" is out of reach";
    }
    // The file name joins the scale and the window name, for example fit_200_probe.png.
    EXPECT_TRUE(test::saveScreenshot(window, QString("fit_%1_%2.png").arg(scaleName(), name)));
}

class WindowFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // As the program does at its start.
        static const bool fitting = [] {
            // The static initializer installs the screen fit once per process, though SetUp runs
            // before every test.
            installScreenFit(*QCoreApplication::instance());
            return true;
        }();
        (void)fitting;
        // An empty dock layout and all four panes set visible make each test start with every pane
        // shown, whatever an earlier run stored.
        const WindowStateStore state;
        state.writeDockLayout({});
        state.writePaneVisibility(PaneVisibility{true, true, true, true});
        test::copyShippedData(m_dir.path());
        m_dir.write("settings.txt", "Enable\r\ntavrin\r\ntelnet.exe\r\n[IP]\r\nssh\r\n[IP]\r\nEnable\r\n4000\r\n11");
        std::string devices;
        for (int i = 1; i <= 12; ++i)
            devices += "unit" + std::to_string(i) + " 127.0.3." + std::to_string(i) + " 00:90:e8:20:00:" +
                       (i < 10 ? "0" : "") + std::to_string(i) + " 01 2.1 1 probe STATUS_EMPTY_ID\n";
        m_dir.write("Registration.txt", devices);
    }

    // A window to check: its name for messages and screenshots, and a factory that builds it fresh
    // each time.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
    };
    // Every dialog of the menus and panes, with what it needs.
    std::vector<Case> dialogs()
    {
        // The settings, directory and memo store are kept as members because the factories reach
        // them through this, and the dialogs they build outlive this call.
        m_settings = std::make_unique<ConsoleSettings>(m_dir.file("settings.txt"), m_prompter);
        m_settings->read();
        m_directory = std::make_unique<WorkingDirectory>(m_dir.path());
        m_memos = std::make_unique<MemoStore>(*m_directory, m_prompter);
        // A short probe timing keeps the dialogs that probe on opening quick to finish.
        const ProbeTimings timings{200};
        const auto noProbe = [](bool) {};
        return {
            {"quick_connect", [=, this] { return std::make_unique<QuickConnectDialog>(m_prompter, noProbe, m_sink, timings); }},
            {"probe", [=, this] { return std::make_unique<ProbeDialog>(m_prompter, noProbe, m_sink, timings); }},
            {"options", [this] { return std::make_unique<OptionsDialog>(*m_settings, *m_directory); }},
            {"password",
             [] {
                 // The prompt carries a refusal and a user name, so the dialog opens with its
                 // warning line and the name filled in.
                 return std::make_unique<PasswordDialog>(
                     CredentialPrompt{"[kiln : 127.0.1.5] Enter Device Password", true, "admin"});
             }},
            {"memo", [this] { return std::make_unique<MemoDialog>(*m_memos, "00:90:E8:20:00:01", "a note"); }},
            {"trap_log", [this] { return std::make_unique<TrapLogDialog>(*m_directory, m_prompter, m_table); }},
            {"diagnosis",
             [this] {
                 auto window = std::make_unique<DiagnosisWindow>(
                     DiagnosisDevice{"kiln", "127.0.1.5", "00:90:E8:20:00:05"}, 1, "TCP", "4001", *m_directory,
                     m_prompter);
                 // The test owns it: closing must not delete it as well.
                 window->setAttribute(Qt::WA_DeleteOnClose, false);
                 // Converted to the base pointer so every factory returns the same type.
                 return std::unique_ptr<QWidget>(std::move(window));
             }},
            {"help",
             [this] {
                 auto viewer = std::make_unique<HelpViewer>();
                 // showDocument reports a failure through reason; the test leaves it unchecked and
                 // looks only at the window's fit.
                 QString reason;
                 viewer->showDocument(QString::fromStdString(m_dir.file("QuendaManager.html")), reason);
                 return std::unique_ptr<QWidget>(std::move(viewer));
             }},
        };
    }

    test::TempDir m_dir;
    test::RecordingPrompter m_prompter;
    test::RowVectorSink m_sink;
    DeviceTable m_table;
    std::unique_ptr<ConsoleSettings> m_settings;
    std::unique_ptr<WorkingDirectory> m_directory;
    std::unique_ptr<MemoStore> m_memos;
};

TEST_F(WindowFit, TheMainWindowWithEveryPaneShowsItsStatusBarAndFiveDevices)
{
    Console console(WorkingDirectory(m_dir.path()), m_prompter, [] { return true; });
    MainWindowOptions options;
    options.manageDevices = false;
    auto window = composeMainWindow(console, options);
    expectFits(*window, "main_window");
    QStatusBar* status = window->statusBar();
    ASSERT_TRUE(status->isVisible());
    // The bottom of the status bar, mapped into the window, must not lie below the window's
    // height.
    EXPECT_LE(status->mapTo(window.get(), QPoint(0, status->height())).y(), window->height())
        << "the status bar is cut off";
    for (Pane pane : {Pane::DeviceList, Pane::Trap, Pane::Memo, Pane::LocatingServer})
        EXPECT_TRUE(window->dock(pane)->isVisible());
    auto* devices = qobject_cast<DeviceListPane*>(window->dock(Pane::DeviceList)->widget());
    ASSERT_NE(devices, nullptr);
    DeviceListView* view = devices->view();
    // At least five rows of the default height must fit in the list's viewport; the message tells
    // how many do.
    const int rowHeight = view->verticalHeader()->defaultSectionSize();
    EXPECT_GE(view->viewport()->height(), 5 * rowHeight)
        << "the device list shows " << view->viewport()->height() / std::max(1, rowHeight) << " rows";
    window->close();
}

TEST_F(WindowFit, EveryDialogFitsWithItsButtonsInReach)
{
    // Each dialog is built, checked and closed before the next one is made.
    for (const Case& c : dialogs()) {
        std::unique_ptr<QWidget> window = c.make();
        expectFits(*window, c.name);
        window->close();
    }
}

TEST_F(WindowFit, EscapeClosesEveryDialogAsCancelDoes)
{
    for (const Case& c : dialogs()) {
        std::unique_ptr<QWidget> window = c.make();
        window->show();
        // The Probe dialog closes only once its first probe has ended, as its Close button does.
        if (auto* probe = qobject_cast<ProbeDialog*>(window.get()); probe && probe->session().isProbing()) {
            // The spy waits for the first probe to end, when the probing state changes.
            QSignalSpy ended(&probe->session(), &ProbeSession::probingChanged);
            ASSERT_TRUE(ended.wait(5000));
        }
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get())) << c.name;
        // The key goes to the focus widget, or to the window itself when nothing has focus.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), Qt::Key_Escape);
        // Escape must hide the window just as Cancel or Close would.
        EXPECT_FALSE(window->isVisible()) << c.name << " stays open on Escape (focus on "
                                          << (focus ? focus->metaObject()->className() : "nothing") << ")";
        window->close();
    }
}

}  // namespace
}  // namespace quenda
