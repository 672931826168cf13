// The monitor pane in the main window over the virtual demo fleet in the test's own network
// namespace: the start from the view switcher, live rows (rendered to a PNG file for a look),
// selection, the context menu, the one Diagnosis window, and stopping when the pane is left
// or the window goes away.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

#include "app/console.h"
#include "app/gui/composition.h"
#include "app/gui/main_window.h"
#include "app/gui/view_switcher.h"
#include "config/gui/configuration_view.h"
#include "diagnosis/gui/diagnosis_window.h"
#include "monitor/gui/monitor_pane.h"
#include "monitor/gui/monitor_freshness_label.h"
#include "monitor/monitor_freshness.h"
#include <QToolButton>
#include "support/monitor_fleet_test.h"
#include "support/screenshot.h"

namespace quenda {
namespace {

constexpr EngineTimings kFast{1500, 1500, 1500, 1500, 1500, 50, 200, 10};

const DeviceRow kSerialBench{{"Serial_Bench", "127.0.1.8", "00:90:e8:10:00:08", "52", "1.3", "2", "", "Quick", ""}};
const DeviceRow kLabRack{{"Lab_Rack_1", "127.0.1.1", "00:90:e8:10:00:01", "01", "2.1", "1", "4", "Quick", ""}};

class MonitorPaneTest : public test::MonitorFleetTest {
protected:
    void SetUp() override
    {
        openConsole({&kSerialBench, &kLabRack});
        MainWindowOptions options;
        options.timings = kFast;
        frame = composeMainWindow(*console, options);
        console->devices().appendRow(kSerialBench);
        console->devices().appendRow(kLabRack);
        frame->resize(1100, 420);
        frame->show();
        ended = std::make_unique<test::OperationEndWaiter>(managementSessionOf(*frame).engine());
    }

    void TearDown() override
    {
        frame.reset();
        console.reset();
    }

    void clickSwitcher(ViewSwitcher::Button button)
    {
        ViewSwitcher* switcher = frame->viewSwitcher();
        QTest::mouseClick(switcher, Qt::LeftButton, {}, switcher->buttonRect(button).center());
    }

    // Selects the row (its configuration is read) and presses the monitor button; returns once
    // the first poll cycle has ended.
    void startMonitoring(int row)
    {
        console->deviceList().select(row);
        ASSERT_EQ(waitForEnd(Operation::Get), OperationOutcome::Answered);
        clickSwitcher(ViewSwitcher::Button::Monitor);
        ASSERT_EQ(waitForEnd(Operation::MonitorPortList), OperationOutcome::Answered);
        ASSERT_EQ(waitForEnd(Operation::MonitorPortStatus), OperationOutcome::Answered);
    }

    QPoint rowCentre(int row) const
    {
        MonitorPane* pane = monitorPaneOf(*frame);
        return pane->visualRect(pane->model()->index(row, 1)).center();
    }

    QAction* diagnosisAction() const
    {
        frame->refreshCommandStates();
        return frame->action(CommandId::Diagnosis);
    }

    static int openDiagnosisWindows()
    {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += qobject_cast<DiagnosisWindow*>(widget) && widget->isVisible() ? 1 : 0;
        return count;
    }

    std::unique_ptr<MainWindow> frame;
};

TEST_F(MonitorPaneTest, LiveRowsSelectionMenuAndOneDiagnosisWindow)
{
    startMonitoring(0);
    MonitorPane* pane = monitorPaneOf(*frame);
    ASSERT_EQ(frame->currentLowerPane(), static_cast<QWidget*>(pane));
    EXPECT_EQ(frame->viewSwitcher()->look(ViewSwitcher::Button::Monitor), ViewSwitcher::Look::Pressed);
    ASSERT_EQ(pane->model()->rowCount(), 4);
    EXPECT_EQ(pane->model()->headerData(0, Qt::Horizontal).toString(), "Port Index");
    EXPECT_EQ(pane->model()->index(1, 3).data().toString(), "4002");
    EXPECT_EQ(pane->selectedPortRow(), -1);
    EXPECT_FALSE(diagnosisAction()->isEnabled());

    const QString shot = QDir::temp().filePath("quenda-monitor-pane.png");
    EXPECT_TRUE(frame->grab().save(shot)) << shot.toStdString();

    // A click selects the row under the pointer.
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, rowCentre(1));
    EXPECT_EQ(pane->selectedPortRow(), 1);
    EXPECT_TRUE(diagnosisAction()->isEnabled());

    // A right click selects its row and opens the menu with Diagnosis and Options.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, rowCentre(2), pane->viewport()->mapToGlobal(rowCentre(2)));
    QApplication::sendEvent(pane->viewport(), &rightClick);
    EXPECT_EQ(pane->selectedPortRow(), 2);
    QMenu* menu = pane->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries << action->text();
    EXPECT_EQ(entries, QStringList({"D&iagnosis\tCtrl+I", "&Options\tCtrl+O"}));
    menu->close();

    // The selection survives the next poll cycle.
    ASSERT_EQ(waitForEnd(Operation::MonitorPortStatus), OperationOutcome::Answered);
    EXPECT_EQ(pane->selectedPortRow(), 2);
    EXPECT_EQ(pane->selectionModel()->selectedRows().value(0).row(), 2);

    // A double click opens the Diagnosis window of port 3; while it is open the command is
    // off and a second double click only brings it to the front.
    QTest::mouseDClick(pane->viewport(), Qt::LeftButton, {}, rowCentre(2));
    QPointer<QWidget> diagnosis = pane->diagnosisWindow();
    ASSERT_TRUE(diagnosis);
    EXPECT_EQ(diagnosis->windowTitle().contains("3"), true) << diagnosis->windowTitle().toStdString();
    EXPECT_FALSE(diagnosisAction()->isEnabled());
    QTest::mouseDClick(pane->viewport(), Qt::LeftButton, {}, rowCentre(0));
    EXPECT_EQ(pane->diagnosisWindow(), diagnosis.data());
    EXPECT_EQ(openDiagnosisWindows(), 1);

    // Leaving the pane stops the polling and closes the Diagnosis window.
    QSignalSpy gone(diagnosis.data(), &QObject::destroyed);
    clickSwitcher(ViewSwitcher::Button::Configuration);
    EXPECT_EQ(frame->currentLowerPane(), static_cast<QWidget*>(configurationViewOf(*frame)));
    EXPECT_FALSE(managementSessionOf(*frame).operations().pacing().isIntervalActive());
    ASSERT_TRUE(diagnosis);
    EXPECT_FALSE(diagnosis->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(gone.count(), 1);
    EXPECT_EQ(pane->diagnosisWindow(), nullptr);
    EXPECT_FALSE(console->commandContext().diagnosisOpen);
    EXPECT_TRUE(prompter.messages().empty());
}

TEST_F(MonitorPaneTest, ClickInTheDeviceListStartsTheMonitorAgain)
{
    startMonitoring(0);
    console->deviceList().click(0);  // the click that made the selection
    MonitorPane* pane = monitorPaneOf(*frame);
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, rowCentre(3));
    ASSERT_EQ(pane->selectedPortRow(), 3);

    QSignalSpy sent(&managementSessionOf(*frame).engine(), &RequestEngine::requestSent);
    console->deviceList().click(0);
    EXPECT_EQ(pane->selectedPortRow(), -1);
    EXPECT_FALSE(console->commandContext().monitorPortSelected);
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.at(0).at(0).value<Operation>(), Operation::MonitorPortList);
    ASSERT_EQ(waitForEnd(Operation::MonitorPortList), OperationOutcome::Answered);
    ASSERT_EQ(waitForEnd(Operation::MonitorPortStatus), OperationOutcome::Answered);
    EXPECT_EQ(pane->model()->rowCount(), 4);
    EXPECT_EQ(frame->currentLowerPane(), static_cast<QWidget*>(pane));
}

TEST_F(MonitorPaneTest, ClosingTheWindowClosesTheDiagnosisWindow)
{
    startMonitoring(0);
    MonitorPane* pane = monitorPaneOf(*frame);
    QTest::mouseDClick(pane->viewport(), Qt::LeftButton, {}, rowCentre(0));
    QPointer<QWidget> diagnosis = pane->diagnosisWindow();
    ASSERT_TRUE(diagnosis);
    QSignalSpy closed(diagnosis.data(), &QObject::destroyed);
    frame.reset();
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(MonitorPaneTest, ModelThatCannotBeMonitoredKeepsTheConfigurationView)
{
    console->deviceList().select(1);
    ASSERT_EQ(waitForEnd(Operation::Get), OperationOutcome::Answered);
    QSignalSpy sent(&managementSessionOf(*frame).engine(), &RequestEngine::requestSent);
    clickSwitcher(ViewSwitcher::Button::Monitor);
    EXPECT_EQ(frame->currentLowerPane(), static_cast<QWidget*>(configurationViewOf(*frame)));
    EXPECT_EQ(frame->viewSwitcher()->look(ViewSwitcher::Button::Configuration), ViewSwitcher::Look::Pressed);
    EXPECT_TRUE(sent.isEmpty());
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].text, "The selected device does not support the monitor function.");
}

const DeviceRow kNorthGate{{"North_Gate", "127.0.1.4", "00:90:e8:10:00:04", "50", "1.4", "2", "", "Quick", ""}};

// The pause between cycles is the settings' 30 s here, so that "now" is told from "later".
constexpr EngineTimings kSlowPause{1500, 1500, 1500, 1500, 1500, 50, 200, 1000};

class MonitorFreshnessTest : public MonitorPaneTest {
protected:
    void SetUp() override
    {
        openConsole({&kSerialBench, &kLabRack, &kNorthGate});
        MainWindowOptions options;
        options.timings = kSlowPause;
        frame = composeMainWindow(*console, options);
        for (const DeviceRow* row : {&kSerialBench, &kLabRack, &kNorthGate})
            console->devices().appendRow(*row);
        frame->resize(1100, 420);
        frame->show();
        ended = std::make_unique<test::OperationEndWaiter>(managementSessionOf(*frame).engine());
    }

    MonitorFreshnessLabel* freshnessLabel() const { return frame->statusBar()->findChild<MonitorFreshnessLabel*>(); }
};

TEST_F(MonitorFreshnessTest, ShowsWhenItWasUpdatedRefreshesNowAndAlignsNumbersRight)
{
    MonitorFreshnessLabel* fresh = freshnessLabel();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->isVisible()) << "no monitor shown";
    startMonitoring(0);
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_TRUE(fresh->text().contains(QRegularExpression("^Updated \\d\\d:\\d\\d:\\d\\d \\(0 s ago\\)$")))
        << fresh->text().toStdString();

    // Numbers line up on the right; the port index column keeps its stated left alignment.
    MonitorPane* pane = monitorPaneOf(*frame);
    const auto alignment = [pane](int row, int column) {
        return pane->model()->index(row, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
               Qt::AlignHorizontal_Mask;
    };
    ASSERT_EQ(pane->model()->index(1, 3).data().toString(), "4002");
    EXPECT_EQ(alignment(1, 3), Qt::AlignRight);
    EXPECT_EQ(alignment(1, 0), Qt::AlignLeft);
    bool someText = false;
    for (int column = 1; column < pane->model()->columnCount(); ++column) {
        bool number = false;
        pane->model()->index(1, column).data().toString().trimmed().toLongLong(&number);
        if (!number && !pane->model()->index(1, column).data().toString().isEmpty()) {
            someText = true;
            EXPECT_EQ(alignment(1, column), Qt::AlignLeft) << column;
        }
    }
    EXPECT_TRUE(someText) << "the table has text columns too";
    frame->resize(1100, 480);
    ASSERT_TRUE(test::saveScreenshot(*frame, "monitor_freshness.png"));

    // Refresh now: the next cycle starts at once instead of after the 30-s pause.
    ManagementSession& session = managementSessionOf(*frame);
    ASSERT_TRUE(session.operations().pacing().isIntervalActive());
    QAction* refresh = frame->action(CommandId::MonitorRefresh);
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(refresh->shortcut(), QKeySequence("Ctrl+F5"));
    frame->refreshCommandStates();
    ASSERT_TRUE(refresh->isEnabled());
    auto* freshness = frame->findChild<MonitorFreshness*>();
    ASSERT_NE(freshness, nullptr);
    QSignalSpy written(pane->model(), &QAbstractItemModel::dataChanged);
    // The status bar's button beside the time is the command.
    ASSERT_TRUE(fresh->refreshButton()->isVisible());
    EXPECT_EQ(fresh->refreshButton()->defaultAction(), refresh);
    QTest::mouseClick(fresh->refreshButton(), Qt::LeftButton);
    EXPECT_TRUE(session.engine().isCurrent(Operation::MonitorPortStatus));
    ASSERT_EQ(waitForEnd(Operation::MonitorPortStatus), OperationOutcome::Answered);
    EXPECT_FALSE(written.isEmpty()) << "the ports were read again";
    ASSERT_TRUE(freshness->lastUpdated());
    EXPECT_TRUE(session.operations().pacing().isIntervalActive()) << "and the pause starts again after it";

    // Back on the configuration view the label goes away.
    clickSwitcher(ViewSwitcher::Button::Configuration);
    EXPECT_FALSE(fresh->isVisible());
    EXPECT_FALSE(frame->action(CommandId::MonitorRefresh)->isEnabled());
}

TEST_F(MonitorFreshnessTest, AnotherDeviceSelectedKeepsTheMonitorAndShowsIt)
{
    startMonitoring(0);
    MonitorPane* pane = monitorPaneOf(*frame);
    ASSERT_EQ(pane->model()->rowCount(), 4);

    // North Gate can be monitored: it is read, and the monitor comes back for it.
    console->deviceList().select(2);
    ASSERT_EQ(waitForEnd(Operation::Get), OperationOutcome::Answered);
    EXPECT_EQ(frame->currentLowerPane(), static_cast<QWidget*>(pane));
    ASSERT_EQ(waitForEnd(Operation::MonitorPortList), OperationOutcome::Answered);
    EXPECT_EQ(managementSessionOf(*frame).engine().lastDestination(), QHostAddress("127.0.1.4"));
    ASSERT_EQ(waitForEnd(Operation::MonitorPortStatus), OperationOutcome::Answered);
    EXPECT_GT(pane->model()->rowCount(), 0);
    EXPECT_TRUE(freshnessLabel()->isVisible());

    // Lab Rack cannot: the configuration view stays, without a message.
    console->deviceList().select(1);
    ASSERT_EQ(waitForEnd(Operation::Get), OperationOutcome::Answered);
    EXPECT_EQ(frame->currentLowerPane(), static_cast<QWidget*>(configurationViewOf(*frame)));
    EXPECT_TRUE(prompter.messages().empty());

    // A selection made on the configuration view does not bring the monitor up.
    console->deviceList().select(0);
    ASSERT_EQ(waitForEnd(Operation::Get), OperationOutcome::Answered);
    EXPECT_EQ(frame->currentLowerPane(), static_cast<QWidget*>(configurationViewOf(*frame)));
}

}  // namespace
}  // namespace quenda
