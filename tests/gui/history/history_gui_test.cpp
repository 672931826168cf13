// The History pane in the main window: hidden until View > History shows it, then the selected
// device's events newest first, narrowed by kind and date, with the selected event's old and
// new values below.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDockWidget>
#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableView>

#include "app/console.h"
#include "app/gui/composition.h"
#include "app/gui/main_window.h"
#include "history/gui/history_pane.h"
#include "history/history_problem.h"
#include "history/history_recorder.h"
#include "history/history_store.h"
#include "support/recording_prompter.h"
#include "support/screenshot.h"
#include "support/temp_dir.h"

using namespace quenda;

namespace {

// Milliseconds in one day, used to date the events relative to now.
constexpr std::int64_t kDay = 24LL * 3600 * 1000;
// These two MACs match the two devices written to Registration.txt in SetUp, in that order.
const std::string kFirst = "00:01:02:0a:0b:0c";
const std::string kSecond = "00:01:02:0a:0b:0d";

// Builds an event with the fixed user "operator" and empty JSON details unless details are given.
HistoryEvent event(std::int64_t timeMs, const std::string& mac, std::string_view kind, std::string summary,
                   std::string details = "{}")
{
    HistoryEvent e;
    e.timeMs = timeMs;
    e.mac = mac;
    e.kind = std::string(kind);
    e.summary = std::move(summary);
    e.details = std::move(details);
    e.user = "operator";
    return e;
}

class HistoryWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir.write("settings.txt", "Disable\r\ntavrin\r\ntelnet.exe\r\n[IP]\r\n\r\n[IP]\r\nDisable\r\n4000\r\n30");
        // Row 0 is the device with kFirst and row 1 the device with kSecond, which is what
        // select() chooses between.
        m_dir.write("Registration.txt", "QX_100 10.0.0.9 00:01:02:0a:0b:0c 01 1.2 2 probe STATUS_EMPTY_ID\n"
                                        "QX_400 10.0.0.10 00:01:02:0a:0b:0d 51 3.1 2 Quick STATUS_EMPTY_ID\n");
        // Times are relative to now so the 10-day date filter splits them the same way on every
        // run: the event 40 days old is dropped, and the ones 2 days and 1 s old are kept.
        const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
        HistoryStore store;
        // The events are stored and the store is closed before the window is composed, so the pane
        // finds them in history.sqlite.
        ASSERT_TRUE(store.open(QString::fromStdString(m_dir.file("history.sqlite"))));
        ASSERT_TRUE(store.append(
            {event(now - 40 * kDay, kFirst, history_kind::kAdded, "Added: QX_100 10.0.0.9"),
             event(now - 2 * kDay, kFirst, history_kind::kSet, "Baud Rate: 9600  bps -> 19200  bps",
                   R"({"changes":[{"id":"5.1.2","class":"Serial Port/1","parameter":"Baud Rate","old":"9600  bps","new":"19200  bps"}],"credentialsChanged":false})"),
             event(now - kDay, kSecond, history_kind::kReboot, "Reboot requested: answered"),
             event(now - 1000, kFirst, history_kind::kTrap, "TrapOID : Cold Start",
                   R"({"log":"trap/00-01-02-0a-0b-0c/20261213.txt","time":"Time : Sun Dec 13 12:00:00 2026 "})")}));
        store.close();
        MainWindowOptions options;
        options.manageDevices = false;
        m_window = composeMainWindow(m_console, options);
        // A fixed size keeps the saved screenshots the same.
        m_window->resize(900, 700);
        m_window->show();
        // The dock is found by its object name, and the pane is the widget inside it.
        m_dock = m_window->findChild<QDockWidget*>("HistoryDock");
        ASSERT_NE(m_dock, nullptr);
        m_pane = qobject_cast<HistoryPane*>(m_dock->widget());
        ASSERT_NE(m_pane, nullptr);
    }

    // Follows the menu bar to View > History by the texts with their ampersands, and returns
    // nullptr if either is missing.
    QAction* historyAction() const
    {
        for (QAction* menu : m_window->menuBar()->actions())
            if (menu->menu() && menu->text() == "&View")
                for (QAction* action : menu->menu()->actions())
                    if (action->text() == "&History")
                        return action;
        return nullptr;
    }

    QStringList shownSummaries() const
    {
        QStringList summaries;
        QAbstractItemModel* model = m_pane->table()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            summaries << model->index(row, 3).data().toString();
        return summaries;
    }

    void select(int row) { m_console.devices().setSelectedRow(row); }

    test::TempDir m_dir;
    test::RecordingPrompter m_prompter;
    Console m_console{WorkingDirectory(m_dir.path()), m_prompter, [] { return true; }};
    std::unique_ptr<MainWindow> m_window;
    QDockWidget* m_dock = nullptr;
    HistoryPane* m_pane = nullptr;
};

TEST_F(HistoryWindowTest, ShownFromTheViewMenuForTheSelectedDeviceWithFilters)
{
    EXPECT_FALSE(m_dock->isVisible());
    QAction* toggle = historyAction();
    ASSERT_NE(toggle, nullptr);
    select(0);
    toggle->trigger();
    ASSERT_TRUE(m_dock->isVisible());
    // Only kFirst's events are shown, newest first: the trap from 1 s ago, the set from 2 days
    // ago, then the add from 40 days ago. kSecond's reboot is left out.
    EXPECT_EQ(shownSummaries(), (QStringList{"TrapOID : Cold Start", "Baud Rate: 9600  bps -> 19200  bps",
                                             "Added: QX_100 10.0.0.9"}));

    // The selected event's old and new values below the list.
    m_pane->table()->selectRow(1);
    // Details of a set event are shown as its change line. Details of a trap are shown as one
    // "key: value" line per JSON field.
    EXPECT_EQ(m_pane->details()->toPlainText(), "Baud Rate: 9600  bps -> 19200  bps");
    m_pane->table()->selectRow(0);
    EXPECT_EQ(m_pane->details()->toPlainText(),
              "log: trap/00-01-02-0a-0b-0c/20261213.txt\ntime: Time : Sun Dec 13 12:00:00 2026 ");
    EXPECT_TRUE(test::saveScreenshot(*m_window, "history-pane.png"));

    struct Case {
        const char* name;
        QString kind;
        QDate since;
        QStringList shown;
    };
    const QDate today = QDateTime::currentDateTimeUtc().date();
    // "added" together with the last 10 days leaves nothing, because the only add is 40 days old.
    const Case cases[] = {
        {"kind", "set", {}, {"Baud Rate: 9600  bps -> 19200  bps"}},
        {"date", "All kinds", today.addDays(-10), {"TrapOID : Cold Start", "Baud Rate: 9600  bps -> 19200  bps"}},
        {"kind and date", "added", today.addDays(-10), {}},
        {"neither", "All kinds", {}, {"TrapOID : Cold Start", "Baud Rate: 9600  bps -> 19200  bps", "Added: QX_100 10.0.0.9"}},
    };
    for (const Case& c : cases) {
        m_pane->kindFilter()->setCurrentText(c.kind);
        // An invalid date means no lower bound, so the date edit is put back to its minimum.
        m_pane->sinceFilter()->setDate(c.since.isValid() ? c.since : m_pane->sinceFilter()->minimumDate());
        EXPECT_EQ(shownSummaries(), c.shown) << c.name;
    }

    // Another device: its own history.
    select(1);
    // The pane follows the device selection. No event is selected for the new device, so the
    // details box is empty.
    EXPECT_EQ(shownSummaries(), QStringList{"Reboot requested: answered"});
    EXPECT_TRUE(m_pane->details()->toPlainText().isEmpty());
}

TEST_F(HistoryWindowTest, AHistoryThatCannotBeWrittenIsReportedInTheWindow)
{
    historyAction()->trigger();
    EXPECT_FALSE(m_pane->problemLine()->isVisible());
    // A database whose folder is a plain file cannot be opened.
    m_dir.write("not-a-folder", "x");
    // The spy on the singleton is set up before record(), so the report is caught; it arrives
    // asynchronously, which is why the test waits up to 10 s.
    QSignalSpy reported(&HistoryProblem::instance(), &HistoryProblem::reported);
    HistoryRecorder recorder(QString::fromStdString(m_dir.file("not-a-folder")) + "/history.sqlite");
    recorder.record(kFirst, history_kind::kMemo, "Memo edited");
    ASSERT_TRUE(reported.wait(10000));
    // The window's receivers get the report queued on the GUI thread.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(m_pane->problemLine()->isVisible());
    EXPECT_TRUE(m_pane->problemLine()->text().contains("not-a-folder/history.sqlite cannot be written"))
        << m_pane->problemLine()->text().toStdString();
    // Besides the pane's own line, the status bar tells the user where to look.
    EXPECT_EQ(m_window->statusBar()->currentMessage(), "The device history cannot be written; View > History says why.");
    EXPECT_TRUE(test::saveScreenshot(*m_window, "history-problem.png"));
}

}  // namespace
