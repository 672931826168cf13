// The main window managing virtual devices: selecting a device reads and shows its
// configuration, Set writes the marked rows, a silent device brings the failure notice.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QSignalSpy>
#include <QTest>

#include "app/console.h"
#include "management/gui/failure_notice.h"
#include "app/gui/composition.h"
#include "app/gui/main_window.h"
#include "config/gui/configuration_view.h"
#include "inventory/gui/device_list_pane.h"
#include "inventory/gui/device_list_view.h"
#include "support/operation_end_waiter.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"
#include "support/virtual_fleet.h"

namespace quenda {
namespace {

// Each test gets a fresh temp directory with a two-device registration, a virtual fleet serving
// both addresses, a console over that directory and a shown main window. Declaration order
// matters: m_fleet is built from m_dir, so m_dir must come first. Members are destroyed in
// reverse, so the waiter goes before the window whose engine it listens to, and the window goes
// before the console it was composed on.
class ManagementWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registration names the same two devices the fleet serves, both starting as
        // STATUS_EMPTY_ID. Row 0 is rack and row 1 is quiet, which is what the selectRow calls in
        // the tests rely on.
        m_dir.write("Registration.txt", "rack 127.0.4.1 00:90:e8:30:00:01 01 2.1 1 Quick STATUS_EMPTY_ID\n"
                                        "quiet 127.0.4.2 00:90:e8:30:00:02 03 2.1 1 Quick STATUS_EMPTY_ID\n");
        // The second device carries the !silent marker; the failure-notice test expects that
        // device never to answer a Get. A fatal failure here ends SetUp, and the test body is then
        // skipped.
        ASSERT_TRUE(m_fleet.start({.shippedData = true,
                                   .devices = {"127.0.4.1 00:90:e8:30:00:01 01 2.1 1 rack",
                                               "127.0.4.2 00:90:e8:30:00:02 03 2.1 1 !silent quiet"},
                                   .failOnMalformed = true}));
        // The console asks all its questions through m_prompter, so every test queues credentials
        // and answers before the click or trigger that prompts for them.
        m_console = std::make_unique<Console>(WorkingDirectory(m_dir.path()), m_prompter, [] { return false; });
        m_window = composeMainWindow(*m_console, MainWindowOptions{{500, 1000, 1000, 500, 500, 20, 100, 10}, {}, true});
        // Created after the window because the engine lives in the window's management session,
        // and before any selection so that no end-of-operation announcement is missed.
        m_ended = std::make_unique<test::OperationEndWaiter>(managementSessionOf(*m_window).engine());
        // Showing the window at a fixed size lays out the device list, so visualRect in selectRow
        // yields a point that can be clicked.
        m_window->resize(1100, 700);
        m_window->show();
    }

    void TearDown() override
    {
        m_window->close();
        // A nonzero result from stopping the fleet fails the test and prints what the fleet wrote
        // to its error output.
        EXPECT_EQ(m_fleet.stop(), 0) << m_fleet.errorOutput();
    }

    // Clicks the centre of column 0 through the view's own mouse handling, so the selection change
    // starts the same Get that a user's click would.
    void selectRow(int row)
    {
        auto* pane = qobject_cast<DeviceListPane*>(m_window->dock(Pane::DeviceList)->widget());
        DeviceListView* view = pane->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
    }

    // Waits for the engine to announce the end of an operation of this type; true once it
    // ended and the engine is idle.
    bool waitForEnd(Operation operation)
    {
        // If the waiter yields no value, this is false without asking the engine; an end that
        // leaves the engine busy also counts as false.
        return m_ended->waitFor(operation).has_value() && managementSessionOf(*m_window).engine().isIdle();
    }

    // Converts the parameter model's row for an identifier into a display row of the configuration
    // list by subtracting the list's first model row. For example, model row 42 in a list starting
    // at 40 gives display row 2.
    int displayRowOf(const std::string& identifier)
    {
        ManagementSession& session = managementSessionOf(*m_window);
        return session.parameters().findRowByIdentifier(identifier) - session.configurationList().firstModelRow();
    }

    void screenshot(const QString& name)
    {
        // Screenshots are written only when QUENDA_SCREENSHOT_DIR is set; the save result is
        // ignored, so no test outcome depends on it.
        const QString target = qEnvironmentVariable("QUENDA_SCREENSHOT_DIR");
        if (!target.isEmpty())
            m_window->grab().save(target + "/" + name);
    }

    test::TempDir m_dir;
    test::VirtualFleet m_fleet{m_dir};
    test::RecordingPrompter m_prompter;
    std::unique_ptr<Console> m_console;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<test::OperationEndWaiter> m_ended;
};

TEST_F(ManagementWindow, SelectingShowsTheConfigurationAndSetWritesMarkedRows)
{
    m_prompter.queueCredentials(Credentials{"admin", "pw"});
    selectRow(0);
    ASSERT_TRUE(waitForEnd(Operation::Get));
    // STATUS_GET_SUCCESS shows that the Get really reached the device rather than just ending.
    ASSERT_EQ(m_console->selectedDevice()->field(ColStatus), "STATUS_GET_SUCCESS");
    ConfigurationListModel& list = managementSessionOf(*m_window).configurationList();
    EXPECT_EQ(list.value(displayRowOf("1.1.3")), "rack");
    EXPECT_EQ(list.value(displayRowOf("5.4.2")), "9600  bps");
    EXPECT_TRUE(m_window->action(CommandId::Set)->isEnabled());
    // The class filter must offer exactly as many entries as the parameter table defines.
    EXPECT_EQ(m_window->classFilter()->count(), managementSessionOf(*m_window).parameters().classFilterEntryCount());

    // The row is marked before its value changes; this mark is what makes it one of the rows Set
    // writes.
    list.markModified(displayRowOf("5.4.2"));
    list.setValueByDisplayRow(displayRowOf("5.4.2"), "57600  bps");
    screenshot("configuration_modified.png");
    // The prompter hands out answers in queue order: first the Set confirmation, then the reboot
    // question, which is declined so the device stays up for the read-back.
    m_prompter.queueAnswer(Answer::Ok);      // Set Confirm
    m_prompter.queueAnswer(Answer::Cancel);  // no reboot now
    m_window->action(CommandId::Set)->trigger();
    ASSERT_TRUE(waitForEnd(Operation::Set));
    // After a successful Set the row's mark is cleared.
    EXPECT_FALSE(list.isModified(displayRowOf("5.4.2")));

    // Read back from the device: the value arrived.
    managementSessionOf(*m_window).requestOperation(Operation::Get);
    ASSERT_TRUE(waitForEnd(Operation::Get));
    // The value keeps the device's two-space spelling, so the comparison is exact.
    EXPECT_EQ(list.value(displayRowOf("5.4.2")), "57600  bps");
    screenshot("configuration.png");
}

TEST_F(ManagementWindow, ClearEmptiesTheValuesAndDeleteAllTheList)
{
    m_prompter.queueCredentials(Credentials{"admin", "pw"});
    selectRow(0);
    ASSERT_TRUE(waitForEnd(Operation::Get));
    ConfigurationListModel& list = managementSessionOf(*m_window).configurationList();
    ASSERT_EQ(list.value(displayRowOf("1.1.3")), "rack");

    // Yes confirms the Clear.
    m_prompter.queueAnswer(Answer::Yes);
    m_window->action(CommandId::Clear)->trigger();
    // The check runs right after trigger without waiting, so Clear is expected to take effect
    // before trigger returns.
    EXPECT_EQ(list.value(displayRowOf("1.1.3")), "");
    EXPECT_GT(list.displayRowCount(), 0) << "Clear keeps the rows";

    m_prompter.queueAnswer(Answer::Yes);
    // DeleteAll removes every device from the console, and the configuration rows go with them.
    m_window->action(CommandId::DeleteAll)->trigger();
    EXPECT_EQ(m_console->devices().count(), 0);
    EXPECT_EQ(list.displayRowCount(), 0) << "nothing is left of the deleted devices' configuration";
}

TEST_F(ManagementWindow, SilentDeviceGivesOneFailureNoticeAndARedList)
{
    m_prompter.queueCredentials(Credentials{"admin", "pw"});
    // Row 1 is quiet, the device the fleet keeps silent.
    selectRow(1);
    ASSERT_TRUE(waitForEnd(Operation::Get));
    // Typed credentials are kept only once a device accepts them: none are stored for it.
    EXPECT_EQ(m_console->selectedDevice()->field(ColStatus), "STATUS_EMPTY_ID");
    EXPECT_TRUE(managementSessionOf(*m_window).configurationList().isStale());
    EXPECT_FALSE(m_window->action(CommandId::Set)->isEnabled());
    // Notices are counted among the window's children, so a duplicate would raise this count.
    QList<FailureNotice*> notices = m_window->findChildren<FailureNotice*>();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0]->isVisible());
    EXPECT_EQ(notices[0]->windowTitle(), "Quenda Manager");
    EXPECT_EQ(notices[0]->firstLine(), "Failed in connecting to [quiet : 127.0.4.2]");
    EXPECT_EQ(notices[0]->secondLine(), "Please, probe and add it again.");
    screenshot("failure_window.png");
    // The notice is grabbed on its own because the window grab does not contain it.
    if (const QString target = qEnvironmentVariable("QUENDA_SCREENSHOT_DIR"); !target.isEmpty())
        notices[0]->grab().save(target + "/failure_notice.png");

    // A second failing Get on the same device must reuse the existing notice.
    managementSessionOf(*m_window).requestOperation(Operation::Get);
    ASSERT_TRUE(waitForEnd(Operation::Get));
    EXPECT_EQ(m_window->findChildren<FailureNotice*>().size(), 1) << "shown again, not duplicated";

    // A later successful get closes it.
    m_prompter.queueCredentials(Credentials{"admin", "pw"});
    // Selecting rack, which answers, triggers a Get that should succeed.
    selectRow(0);
    ASSERT_TRUE(waitForEnd(Operation::Get));
    ASSERT_EQ(m_console->selectedDevice()->field(ColStatus), "STATUS_GET_SUCCESS");
    const auto open = m_window->findChildren<FailureNotice*>();
    // Either no notice is left or the remaining one is hidden.
    EXPECT_TRUE(open.isEmpty() || !open[0]->isVisible());
}

}  // namespace
}  // namespace quenda
