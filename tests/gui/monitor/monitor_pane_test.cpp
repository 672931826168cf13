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
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "app/console.h"
#include "app/gui/composition.h"
#include "app/gui/main_window.h"
#include "app/gui/view_switcher.h"
#include "config/gui/configuration_view.h"
#include "diagnosis/gui/diagnosis_window.h"
#include "monitor/gui/monitor_pane.h"
#include "support/monitor_fleet_test.h"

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

}  // namespace
}  // namespace quenda
