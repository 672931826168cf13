// The main window over the virtual demo fleet in the test's own network namespace, taken
// through an operator's first steps: probe and add, select and read, traps, the monitor, the
// locating server and every dialog of the menus. With QUENDA_SCREENSHOT_DIR set, what it shows
// is saved there (scripts/screenshots makes the pictures of the README and the help this way).
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDockWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

#include "app/console.h"
#include "app/window_state_store.h"
#include "app/gui/composition.h"
#include "app/gui/main_window.h"
#include "app/gui/view_switcher.h"
#include "config/gui/configuration_view.h"
#include "inventory/credential_store.h"
#include "inventory/gui/password_dialog.h"
#include "discovery/gui/probe_dialog.h"
#include "history/gui/history_pane.h"
#include "history/history_table_model.h"
#include "management/management_session.h"
#include "config/configuration_list_model.h"
#include "locator/gui/locating_server_pane.h"
#include "monitor/gui/monitor_pane.h"
#include "support/operation_end_waiter.h"
#include "support/recording_prompter.h"
#include "support/screenshot.h"
#include "support/shipped_data.h"
#include "support/temp_dir.h"
#include "support/virtual_fleet.h"
#include "traps/gui/trap_pane.h"
#include "traps/trap_service.h"

namespace quenda {
namespace {

constexpr EngineTimings kFast{1500, 1500, 1500, 1500, 1500, 50, 200, 10};
constexpr quint16 kTrapPort = 16264;
constexpr quint16 kLocatingPort = 47514;
constexpr int kProbeEndMs = 10000;

class FirstStepsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The panes open in their first-start layout, whatever an earlier run left in the (test)
        // settings; the test screen is small, and the pictures show the window as on a desktop.
        const WindowStateStore state;
        state.writeDockLayout({});
        state.writeWindowRect(WindowRect{0, 0, 1180, 820});
        state.writePaneVisibility(PaneVisibility{true, true, true, true});
        test::copyShippedData(m_dir.path());
        m_dir.write("settings.txt", "Enable\r\ntavrin\r\ntelnet.exe\r\n[IP]\r\nssh\r\n[IP]\r\nEnable\r\n" +
                                        std::to_string(kLocatingPort) + "\r\n11");
        CredentialStore store(m_dir.file("pwd.ini"), m_prompter);
        store.load();
        store.append("00:90:E8:10:00:02", "admin", "quenda");
        store.append("00:90:E8:10:00:05", "admin", "secret");
        qputenv("QUENDA_TRAP_PORT", QByteArray::number(kTrapPort));
        const QString locating = QString("127.0.0.1:%1").arg(kLocatingPort);
        const QString traps = QString("127.0.0.1:%1").arg(kTrapPort);
        ASSERT_TRUE(m_devsim.start({.demo = true,
                                    .options = {"--locate", locating, "--locate-every", "5", "--send-traps", traps,
                                                "--trap-community", "tavrin"}}));

        m_console = std::make_unique<Console>(WorkingDirectory(m_dir.path()), m_prompter, [] { return true; });
        MainWindowOptions options;
        options.timings = kFast;
        m_frame = composeMainWindow(*m_console, options);
        m_frame->show();
        m_frame->resizeDocks({m_frame->dock(Pane::LocatingServer)}, {170}, Qt::Vertical);
        m_ended = std::make_unique<test::OperationEndWaiter>(managementSessionOf(*m_frame).engine());
    }

    void TearDown() override
    {
        m_frame.reset();
        m_console.reset();
        qunsetenv("QUENDA_TRAP_PORT");
    }

    // Triggers the command, which opens a modal dialog; once it is up, PREPARE runs on it, the
    // dialog is saved as NAME and closed. Returns the dialog's title (empty: none opened).
    QString captureDialog(CommandId command, const QString& name, const std::function<void(QDialog&)>& prepare = {})
    {
        QString title;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            title = dialog->windowTitle();
            if (prepare)
                prepare(*dialog);
            EXPECT_TRUE(test::saveScreenshot(*dialog, name)) << name.toStdString();
            dialog->reject();
        });
        m_frame->refreshCommandStates();
        m_frame->action(command)->trigger();
        return title;
    }

    int rowOf(const std::string& name) const
    {
        for (int row = 0; row < m_console->devices().count(); ++row)
            if (m_console->devices().row(row).field(ColName) == name)
                return row;
        return -1;
    }

    void selectAndRead(const std::string& name)
    {
        const int row = rowOf(name);
        ASSERT_GE(row, 0) << name;
        m_console->deviceList().select(row);
        ASSERT_EQ(m_ended->waitFor(Operation::Get), OperationOutcome::Answered) << name;
    }

    void clickSwitcher(ViewSwitcher::Button button)
    {
        ViewSwitcher* switcher = m_frame->viewSwitcher();
        QTest::mouseClick(switcher, Qt::LeftButton, {}, switcher->buttonRect(button).center());
    }

    TrapPane* trapPane() const { return qobject_cast<TrapPane*>(m_frame->dock(Pane::Trap)->widget()); }
    LocatingServerPane* locatingPane() const
    {
        return qobject_cast<LocatingServerPane*>(m_frame->dock(Pane::LocatingServer)->widget());
    }

    test::TempDir m_dir;
    test::RecordingPrompter m_prompter;
    test::VirtualFleet m_devsim;
    std::unique_ptr<Console> m_console;
    std::unique_ptr<MainWindow> m_frame;
    std::unique_ptr<test::OperationEndWaiter> m_ended;
};

TEST_F(FirstStepsWindow, ProbeReadTrapsMonitorAndEveryDialog)
{
    // Probe: the dialog lists the demo fleet; all of it is added.
    int probed = 0;
    const QString probeTitle = captureDialog(CommandId::Probe, "probe_dialog.png", [&](QDialog& dialog) {
        auto& probe = static_cast<ProbeDialog&>(dialog);
        QSignalSpy changed(&probe.session(), &ProbeSession::probingChanged);
        while (probe.session().isProbing() && changed.wait(kProbeEndMs)) {
        }
        probed = probe.list()->model()->rowCount();
        probe.selectAllBox()->click();
        probe.addButton()->click();
    });
    EXPECT_EQ(probeTitle, "Probe");
    EXPECT_GE(probed, 7);
    ASSERT_EQ(m_console->devices().count(), probed);

    // Reading a device with credentials makes it send a login trap.
    QSignalSpy traps(&m_frame->findChild<TrapService*>()->receiver(), &TrapReceiver::trapsReceived);
    selectAndRead("dock-2");
    ASSERT_TRUE(traps.count() > 0 || traps.wait(5000));
    EXPECT_GE(trapPane()->entryCount(), 1);
    trapPane()->tree()->expandItem(trapPane()->tree()->topLevelItem(0));
    EXPECT_TRUE(test::saveScreenshot(*m_frame->dock(Pane::Trap), "trap_pane.png"));

    selectAndRead("kiln");
    ConfigurationView* configuration = configurationViewOf(*m_frame);
    ASSERT_GT(configuration->model()->rowCount(), 20);
    EXPECT_EQ(configuration->model()->index(2, 2).data().toString(), "kiln");
    EXPECT_TRUE(test::saveScreenshot(*m_frame, "main_window.png"));

    // The history of kiln after a change of its name: added by the probe, its traps, the set
    // with the old and new value.
    ManagementSession& session = managementSessionOf(*m_frame);
    ConfigurationListModel& list = session.configurationList();
    const int name = session.parameters().findRowByIdentifier("1.1.3") - list.firstModelRow();
    list.markModified(name);
    list.setValueByDisplayRow(name, "kiln-east");
    m_prompter.queueAnswer(Answer::Ok);      // Set Confirm
    m_prompter.queueAnswer(Answer::Cancel);  // no reboot now
    m_frame->refreshCommandStates();
    m_frame->action(CommandId::Set)->trigger();
    ASSERT_EQ(m_ended->waitFor(Operation::Set), OperationOutcome::Answered);
    auto* history = m_frame->findChild<QDockWidget*>("HistoryDock");
    ASSERT_NE(history, nullptr);
    history->setFloating(true);
    history->show();
    history->resize(900, 400);
    auto* pane = qobject_cast<HistoryPane*>(history->widget());
    // The set, among the traps the device sends as it is logged in to (those may come after it).
    const QAbstractItemModel* events = pane->table()->model();
    int set = 0;
    while (set < events->rowCount() && events->index(set, HistoryTableModel::ColKind).data().toString() != "set")
        ++set;
    ASSERT_LT(set, events->rowCount());
    pane->table()->selectRow(set);
    EXPECT_TRUE(pane->details()->toPlainText().contains("kiln -> kiln-east")) << pane->details()->toPlainText().toStdString();
    EXPECT_TRUE(test::saveScreenshot(*history, "history_pane.png"));
    history->hide();


    EXPECT_EQ(captureDialog(CommandId::Memo, "memo_dialog.png"), "Memo");
    EXPECT_EQ(captureDialog(CommandId::QuickConnect, "quick_connect_dialog.png"), "Quick Connect");
    EXPECT_EQ(captureDialog(CommandId::Options, "options_dialog.png"), "Options");
    EXPECT_EQ(captureDialog(CommandId::LogSnmpTrap, "trap_log_dialog.png"), "SNMP Trap");
    EXPECT_EQ(captureDialog(CommandId::About, "about_box.png"), "About Quenda Manager");

    PasswordDialog password(CredentialPrompt{"[kiln : 127.0.1.5] Enter Device Password", false, ""}, m_frame.get());
    password.show();
    EXPECT_TRUE(test::saveScreenshot(password, "password_dialog.png"));
    password.reject();

    // The monitor: one row per serial port of the eight-port device.
    clickSwitcher(ViewSwitcher::Button::Monitor);
    ASSERT_EQ(m_ended->waitFor(Operation::MonitorPortList), OperationOutcome::Answered);
    ASSERT_EQ(m_ended->waitFor(Operation::MonitorPortStatus), OperationOutcome::Answered);
    MonitorPane* monitor = monitorPaneOf(*m_frame);
    ASSERT_EQ(monitor->model()->rowCount(), 8);
    EXPECT_TRUE(test::saveScreenshot(*m_frame, "monitor_pane.png"));

    QTest::mouseClick(monitor->viewport(), Qt::LeftButton, {}, monitor->visualRect(monitor->model()->index(0, 1)).center());
    m_frame->refreshCommandStates();
    m_frame->action(CommandId::Diagnosis)->trigger();
    QWidget* diagnosis = monitor->diagnosisWindow();
    ASSERT_NE(diagnosis, nullptr);
    EXPECT_EQ(diagnosis->windowTitle(), "[kiln : 127.0.1.5] Port#1 Diagnosis");
    EXPECT_TRUE(test::saveScreenshot(*diagnosis, "diagnosis_window.png"));
    diagnosis->close();

    // The locating server lists the devices that report to it.
    QAbstractItemModel* located = locatingPane()->view()->model();
    QSignalSpy reported(located, &QAbstractItemModel::rowsInserted);
    ASSERT_TRUE(located->rowCount() > 0 || reported.wait(8000));
    EXPECT_TRUE(test::saveScreenshot(*m_frame->dock(Pane::LocatingServer), "locating_server_pane.png"));

}

}  // namespace
}  // namespace quenda
