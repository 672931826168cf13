// The waits of managing a device in the window: the status bar tells what runs and for how
// long, a reboot is followed until the device answers again, and "Assign IP Address..." checks
// the new address, sends it, reboots the device and follows it there.
#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "app/console.h"
#include "app/gui/composition.h"
#include "app/gui/main_window.h"
#include "app/gui/progress_indicator.h"
#include "config/gui/configuration_view.h"
#include "inventory/gui/device_list_pane.h"
#include "inventory/gui/device_list_view.h"
#include "management/address_assignment.h"
#include "management/gui/assign_address_dialog.h"
#include "management/operation_progress.h"
#include "management/reboot_follow.h"
#include "support/operation_end_waiter.h"
#include "support/recording_prompter.h"
#include "support/screenshot.h"
#include "support/temp_dir.h"
#include "support/virtual_fleet.h"

namespace quenda {
namespace {

// One set of typed values. accepted is the expected enabled state of Assign, and problemPart is a
// substring expected in the problem line; an empty problemPart matches any text, because
// contains("") is true.
struct DialogCase {
    const char* address;
    const char* netmask;
    const char* gateway;
    bool accepted;
    const char* problemPart;
};

// The dialog's checks, as typed: the first problem is shown and Assign stays disabled.
TEST(AssignAddressDialog, ChecksWhatIsTypedBeforeAssignIsOffered)
{
    const DialogCase cases[] = {
        {"", "255.255.255.0", "", false, ""},
        {"192.168.1.20", "255.255.255.0", "", true, ""},
        {"192.168.1.20", "255.255.255.0", "192.168.1.1", true, ""},
        {"192.168.1.", "255.255.255.0", "", false, "is not a dotted address"},
        {"192.168.1.20", "255.255.0.255", "", false, "not contiguous"},
        {"192.168.1.20", "255.255.255.0", "192.168.2.1", false, "not in the subnet 192.168.1.0/24"},
        {"192.168.1.0", "255.255.255.0", "", false, "network address"},
        {"192.168.1.255", "255.255.255.0", "", false, "broadcast address"},
    };
    int started = 0;
    // The callback only counts each start and returns true, so the test can tell whether a click
    // reached it.
    AssignAddressDialog dialog("Lab-4", "127.0.3.2", [&started](const IpAssignment&) { return ++started, true; });
    // One dialog serves every case; all three fields are rewritten each time, so nothing carries
    // over from the previous case.
    for (const DialogCase& c : cases) {
        dialog.addressField()->setText(c.address);
        dialog.netmaskField()->setText(c.netmask);
        dialog.gatewayField()->setText(c.gateway);
        EXPECT_EQ(dialog.assignButton()->isEnabled(), c.accepted) << c.address << " " << c.gateway;
        EXPECT_TRUE(dialog.problemLine()->text().contains(c.problemPart)) << dialog.problemLine()->text().toStdString();
        // The problem line is empty exactly when the input is accepted or the address field is
        // empty.
        EXPECT_EQ(dialog.problemLine()->text().isEmpty(), c.accepted || std::string(c.address).empty());
    }
    // This leaves the network-address problem on screen for the screenshot.
    dialog.addressField()->setText("192.168.1.0");
    dialog.show();
    ASSERT_TRUE(test::saveScreenshot(dialog, "assign_address_problem.png"));
    // A disabled Assign starts nothing, even when clicked.
    QTest::mouseClick(dialog.assignButton(), Qt::LeftButton);
    EXPECT_EQ(started, 0);

    // The netmask and empty gateway from the last case are still in place, so this address makes
    // the input valid.
    dialog.addressField()->setText("192.168.1.20");
    QTest::mouseClick(dialog.assignButton(), Qt::LeftButton);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(dialog.addressField()->isReadOnly()) << "the fields are locked while the assignment runs";
    EXPECT_FALSE(dialog.assignButton()->isEnabled());
    // A failed outcome unlocks the fields and re-enables Assign.
    dialog.showOutcome(false, "The device did not take the new address.");
    EXPECT_FALSE(dialog.addressField()->isReadOnly()) << "a failed assignment can be corrected and tried again";
    EXPECT_TRUE(dialog.assignButton()->isEnabled());
    // A successful outcome turns the button into Close and shows the message in the status line.
    dialog.showOutcome(true, "Lab-4 back online after 4 s");
    EXPECT_EQ(dialog.assignButton()->text(), "Close");
    EXPECT_EQ(dialog.statusLine()->text(), "Lab-4 back online after 4 s");
}

// This fixture matches the management window fixture, but with rack and wide, and both fleet
// devices carry the !reboot=1 marker. Declaration order again puts m_dir before m_fleet, and
// destruction tears down the waiter before the window.
class WaitsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir.write("Registration.txt", "rack 127.0.4.1 00:90:e8:30:00:01 01 2.1 1 Quick STATUS_EMPTY_ID\n"
                                        "wide 127.0.4.6 00:90:e8:30:00:06 93 1.3 2 probe STATUS_EMPTY_ID\n");
        ASSERT_TRUE(m_fleet.start({.shippedData = true,
                                   .devices = {"127.0.4.1 00:90:e8:30:00:01 01 2.1 1 !reboot=1 rack",
                                               "127.0.4.6 00:90:e8:30:00:06 93 1.3 2 !reboot=1 wide"},
                                   .failOnMalformed = true}));
        m_console = std::make_unique<Console>(WorkingDirectory(m_dir.path()), m_prompter, [] { return false; });
        m_window = composeMainWindow(*m_console, MainWindowOptions{{500, 1000, 1000, 500, 500, 20, 100, 10}, {}, true});
        m_ended = std::make_unique<test::OperationEndWaiter>(managementSessionOf(*m_window).engine());
        m_window->resize(1100, 700);
        m_window->show();
    }

    void TearDown() override
    {
        m_window->close();
        EXPECT_EQ(m_fleet.stop(), 0) << m_fleet.errorOutput();
    }

    void selectRow(int row)
    {
        auto* pane = qobject_cast<DeviceListPane*>(m_window->dock(Pane::DeviceList)->widget());
        DeviceListView* view = pane->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
    }

    bool waitForEnd(Operation operation)
    {
        // Succeeds only if an end of this operation was announced and the engine is idle
        // afterwards.
        return m_ended->waitFor(operation).has_value() && managementSessionOf(*m_window).engine().isIdle();
    }

    // The window is placed anew once shown; pictures are taken at one size.
    bool shot(const QString& name)
    {
        m_window->resize(1100, 700);
        return test::saveScreenshot(*m_window, name);
    }

    // Looked up among the status bar's children; this is null if there is none, which the first
    // test asserts before dereferencing it.
    ProgressIndicator* indicator() const { return m_window->statusBar()->findChild<ProgressIndicator*>(); }
    // Found by the object name "RebootFollow".
    RebootFollow* follow() const { return m_window->findChild<RebootFollow*>("RebootFollow"); }

    test::TempDir m_dir;
    test::VirtualFleet m_fleet{m_dir};
    test::RecordingPrompter m_prompter;
    std::unique_ptr<Console> m_console;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<test::OperationEndWaiter> m_ended;
};

TEST_F(WaitsWindow, ReadingAndRebootingShowTheirProgressAndTheRebootIsFollowed)
{
    ASSERT_TRUE(indicator());
    ASSERT_TRUE(follow());
    // The indicator is hidden while no operation runs.
    EXPECT_FALSE(indicator()->isVisible()) << "nothing runs";

    m_prompter.queueCredentials(Credentials{"admin", "pw"});
    selectRow(0);
    // The get is under way: what runs, for how long, and the wait cursor over the view.
    EXPECT_TRUE(indicator()->isVisible());
    // Checked right after the click, before the Get can finish, so the elapsed time still reads 0
    // s.
    EXPECT_EQ(indicator()->text(), "Reading the configuration of rack ... 0 s");
    EXPECT_EQ(configurationViewOf(*m_window)->cursor().shape(), Qt::WaitCursor);
    ASSERT_TRUE(shot("progress_reading.png"));
    ASSERT_TRUE(waitForEnd(Operation::Get));
    EXPECT_FALSE(indicator()->isVisible());
    EXPECT_NE(configurationViewOf(*m_window)->cursor().shape(), Qt::WaitCursor);

    // The spy is attached before the reboot is triggered, so that no followed emission is missed.
    QSignalSpy followed(follow(), &RebootFollow::followed);
    m_prompter.queueAnswer(Answer::Ok);  // Reboot Confirm
    m_window->action(CommandId::Reboot)->trigger();
    EXPECT_EQ(indicator()->text(), "Rebooting rack ... 0 s");
    // The reboot operation ends while the device is still away; following it continues after the
    // engine is idle.
    ASSERT_TRUE(waitForEnd(Operation::Reboot));
    // The device is silent for a second; the console keeps probing it meanwhile.
    EXPECT_TRUE(follow()->isFollowing());
    EXPECT_TRUE(indicator()->isVisible());
    EXPECT_TRUE(indicator()->text().startsWith("Waiting for rack to come back at 127.0.4.1 ... "))
        << indicator()->text().toStdString();
    ASSERT_TRUE(shot("progress_reboot_wait.png"));
    // Waits up to 15 s for the follow to end.
    ASSERT_TRUE(followed.wait(15000));
    // The second argument of the first followed emission must be true.
    EXPECT_TRUE(followed.front().at(1).toBool());
    EXPECT_GE(follow()->watch().probesSent(), 1);
    EXPECT_FALSE(indicator()->isVisible());
    // [1-9]\d* rules out 0 and leading zeros. For example, "rack back online after 12 s" matches,
    // but "rack back online after 0 s" does not.
    EXPECT_TRUE(m_window->statusBar()->currentMessage().contains(QRegularExpression("^rack back online after [1-9]\\d* s$")))
        << m_window->statusBar()->currentMessage().toStdString();
    ASSERT_TRUE(shot("progress_back_online.png"));
}

TEST_F(WaitsWindow, AssignIpAddressFollowsTheDeviceToItsNewAddress)
{
    m_prompter.queueCredentials(Credentials{"admin", "pw"});
    // Row 1 is wide; the address assignment is run on it after its Get succeeds.
    selectRow(1);
    ASSERT_TRUE(waitForEnd(Operation::Get));
    QAction* assign = m_window->action(CommandId::AssignAddress);
    ASSERT_TRUE(assign);
    EXPECT_TRUE(assign->isEnabled());
    // Offered in the device list's popup menu, right after Reboot.
    auto* devicePane = qobject_cast<DeviceListPane*>(m_window->dock(Pane::DeviceList)->widget());
    const QList<QAction*> popup = devicePane->contextMenu()->actions();
    const qsizetype reboot = popup.indexOf(m_window->action(CommandId::Reboot));
    ASSERT_GE(reboot, 0);
    // Guards the index before popup[reboot + 1] is read.
    ASSERT_LT(reboot + 1, popup.size());
    EXPECT_EQ(popup[reboot + 1], assign);
    // The spy on the assignment object, which is found by name, records the finished arguments
    // checked after trigger returns.
    auto* assignment = m_window->findChild<AddressAssignment*>("AddressAssignment");
    ASSERT_TRUE(assignment);
    QSignalSpy finished(assignment, &AddressAssignment::finished);

    // Consumed in order by the Set confirmation, the reboot-now question and the Reboot
    // confirmation.
    m_prompter.queueAnswer(Answer::Ok);  // Set Confirm
    m_prompter.queueAnswer(Answer::Ok);  // reboot now
    m_prompter.queueAnswer(Answer::Ok);  // Reboot Confirm
    bool typed = false;
    QString outcome;
    // trigger only returns once the dialog closes, so this zero-delay timer runs inside the
    // dialog's event loop. An ASSERT failure here leaves only the lambda, which is why typed is
    // checked afterwards.
    QTimer::singleShot(0, m_window.get(), [&] {
        auto* dialog = m_window->findChild<AssignAddressDialog*>();
        ASSERT_TRUE(dialog);
        dialog->addressField()->setText("127.0.9.6");
        dialog->netmaskField()->setText("255.0.0.0");
        dialog->gatewayField()->setText("127.0.0.1");
        ASSERT_TRUE(dialog->assignButton()->isEnabled()) << dialog->problemLine()->text().toStdString();
        typed = true;
        QTest::mouseClick(dialog->assignButton(), Qt::LeftButton);
        // Spins the event loop for up to 20 s while the set, the reboot and the follow run.
        ASSERT_TRUE(finished.wait(20000));
        outcome = dialog->statusLine()->text();
        EXPECT_EQ(dialog->assignButton()->text(), "Close");
        EXPECT_TRUE(test::saveScreenshot(*dialog, "assign_address_done.png"));
        // Clicking Close shuts the dialog and lets trigger return.
        QTest::mouseClick(dialog->assignButton(), Qt::LeftButton);
    });
    assign->trigger();
    ASSERT_TRUE(typed);
    ASSERT_EQ(finished.size(), 1);
    // The first argument tells success; on failure, the second argument, the message, is printed.
    EXPECT_TRUE(finished.front().at(0).toBool()) << finished.front().at(1).toString().toStdString();
    // Here \d+ also allows 0 s, unlike the reboot test's pattern.
    EXPECT_TRUE(outcome.contains(QRegularExpression("^wide back online after \\d+ s$"))) << outcome.toStdString();
    // The device list follows the device, as a location report would.
    EXPECT_EQ(m_console->devices().field(1, ColIp), "127.0.9.6");
    EXPECT_TRUE(m_fleet.waitForErrorOutput("127.0.4.6 moves to 127.0.9.6 as it reboots")) << m_fleet.errorOutput();
}

}  // namespace
}  // namespace quenda
