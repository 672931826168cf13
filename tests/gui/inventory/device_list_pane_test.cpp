/*
 * Tests the device list pane on its own over a three-device Console: column layout and geometry,
 * clicking to select a device and check its credentials, prompting for a device without them, a
 * selection guard that can refuse a change, ignoring input while the console is busy, header
 * sorting, deletion, and the delayed context menu. Each test gets a fresh fixture, and the pane is
 * shown so mouse and key events reach it. A last test swaps in a prompter that acts like a modal
 * dialog, to show that a press alone completes the selection when the release lands elsewhere.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/console.h"
#include "inventory/gui/device_list_pane.h"
#include "inventory/gui/device_list_view.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

using namespace std::chrono_literals;

// pwd.ini holds credentials only for "one" (0B:01) and "three" (0B:03), so choosing "two" is the
// one case that prompts.
class DeviceListPaneTest : public ::testing::Test {
protected:
    DeviceListPaneTest()
    {
        m_dir.write("Registration.txt", "one 10.0.0.9 00:01:02:0a:0b:01 01 1.0 2 probe STATUS_EMPTY_ID\n"
                                        "two 10.0.0.10 00:01:02:0a:0b:02 04 1.0 2 Quick STATUS_EMPTY_ID\n"
                                        "three 10.0.0.1 00:01:02:0a:0b:03 03 1.0 2 probe STATUS_EMPTY_ID\n");
        m_dir.write("pwd.ini", "\n[1]\nMAC : 00:01:02:0A:0B:01 \nID : u \nPassword : p \n"
                               "\n[2]\nMAC : 00:01:02:0A:0B:03 \nID : u \nPassword : p \n");
        m_pane = std::make_unique<DeviceListPane>(m_console.deviceList(), m_console.state().busy, nullptr, 20ms);
        m_pane->resize(400, 300);
        m_pane->show();
    }

    DeviceListView* view() { return m_pane->view(); }
    QPoint rowCenter(int row) { return view()->visualRect(view()->model()->index(row, 0)).center(); }
    void clickRow(int row, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(view()->viewport(), button, {}, rowCenter(row));
    }

    test::TempDir m_dir;
    test::RecordingPrompter m_prompter;
    Console m_console{WorkingDirectory(m_dir.path()), m_prompter};
    std::unique_ptr<DeviceListPane> m_pane;
};

TEST_F(DeviceListPaneTest, ShowsNameIpAndMacAndHidesTheOtherColumns)
{
    EXPECT_EQ(m_console.devices().count(), 3);
    QHeaderView* header = view()->horizontalHeader();
    // Name has a fixed width of 110; the six columns from 3 to 8 are hidden by width 0 and a Fixed
    // resize mode, so dragging cannot reveal them.
    EXPECT_EQ(header->sectionSize(0), 110);
    // The address columns grow to hold a whole address; the MAC column reaches the edge.
    EXPECT_GE(header->sectionSize(1), 100);
    EXPECT_GE(header->sectionSize(2), 100);
    for (int column = 3; column < 9; ++column) {
        EXPECT_EQ(header->sectionSize(column), 0) << column;
        EXPECT_EQ(header->sectionResizeMode(column), QHeaderView::Fixed) << column;
    }
    EXPECT_EQ(view()->selectionBehavior(), QAbstractItemView::SelectRows);
    // Several rows can be chosen with Shift and Ctrl (the fleet commands act on them).
    EXPECT_EQ(view()->selectionMode(), QAbstractItemView::ExtendedSelection);
    // The list fills the pane less 20 pixels at the right and bottom, below the filter box.
    const int top = m_pane->filterBox()->geometry().bottom() + 1 + DeviceListPane::kFilterGap;
    EXPECT_EQ(m_pane->filterBox()->geometry(), QRect(0, 0, 380, m_pane->filterBox()->sizeHint().height()));
    EXPECT_EQ(view()->geometry(), QRect(0, top, 380, 280 - top));
    m_pane->resize(250, 150);
    EXPECT_EQ(view()->geometry(), QRect(0, top, 230, 130 - top));
}

TEST_F(DeviceListPaneTest, ClickingARowSelectsItAndChecksItsCredentials)
{
    QSignalSpy changed(&m_console.deviceList(), &DeviceList::selectionChanged);
    // Row 2 is "three", whose MAC is in pwd.ini, so its status becomes correct without a prompt.
    // The first credential slot then holds that MAC in pwd.ini's upper-case form, and
    // selectionChanged fires exactly once.
    clickRow(2);
    EXPECT_EQ(m_console.devices().selectedRow(), 2);
    EXPECT_EQ(m_console.devices().field(2, ColStatus), "STATUS_CORRECT_ID");
    EXPECT_EQ(m_console.credentialSlots().first().mac, "00:01:02:0A:0B:03");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(m_prompter.entries().empty());
}

TEST_F(DeviceListPaneTest, ADeviceWithoutCredentialsIsAskedForOnce)
{
    // The queued credentials answer the prompt for "two", which has none stored. The caption names
    // it as "[name : ip]", and the user given becomes the first credential slot.
    m_prompter.queueCredentials(Credentials{"admin", "pw"});
    clickRow(1);
    ASSERT_EQ(m_prompter.entries().size(), 1u);
    EXPECT_EQ(m_prompter.entries()[0].caption, "[two : 10.0.0.10] Enter Device Password");
    EXPECT_EQ(m_console.devices().field(1, ColStatus), "STATUS_CORRECT_ID");
    EXPECT_EQ(m_console.credentialSlots().first().user, "admin");
}

TEST_F(DeviceListPaneTest, AGuardThatSaysNoKeepsTheSelectedDevice)
{
    bool allow = false;
    int asked = 0;
    // The guard is consulted before each change of the selected device. Returning false leaves it
    // unset at -1, and the view's marks are restored only once pending events have run.
    m_pane->setSelectionGuard([&] {
        ++asked;
        return allow;
    });
    clickRow(0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(m_console.devices().selectedRow(), -1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view()->selectionModel()->selectedRows().isEmpty()) << "the list goes back to the selected device";

    allow = true;
    clickRow(2);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(m_console.devices().selectedRow(), 2);
    // A second click on the device that is already selected does not consult the guard.
    clickRow(2);
    EXPECT_EQ(asked, 2) << "clicking the selected device again leaves it";

    allow = false;
    QSignalSpy rested(&m_pane->keyboardRestTimer(), &QTimer::timeout);
    // Arrow keys consult the guard only when keyboardRestTimer fires, not on the key press. Here
    // it refuses, so row 2 stays selected and marked.
    QTest::keyClick(view(), Qt::Key_Up);
    ASSERT_TRUE(rested.wait(3000));
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(m_console.devices().selectedRow(), 2);
    QCoreApplication::processEvents();
    ASSERT_EQ(view()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(view()->selectionModel()->selectedRows().first().row(), 2);
}

TEST_F(DeviceListPaneTest, WhileBusyClicksAndKeysAreIgnored)
{
    // While busy, both the click and the Down key are dropped; once idle, the same click selects
    // row 0.
    m_console.setBusy(true);
    clickRow(0);
    QTest::keyClick(view(), Qt::Key_Down);
    EXPECT_EQ(m_console.devices().selectedRow(), -1);
    m_console.setBusy(false);
    clickRow(0);
    EXPECT_EQ(m_console.devices().selectedRow(), 0);
}

TEST_F(DeviceListPaneTest, HeaderClicksSortAndTheSelectionFollowsItsDevice)
{
    clickRow(0);  // "one", 10.0.0.9
    QHeaderView* header = view()->horizontalHeader();
    const QPoint ipHeader(header->sectionViewportPosition(1) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, ipHeader);
    EXPECT_EQ(m_console.devices().field(0, ColIp), "10.0.0.1");
    EXPECT_EQ(m_console.devices().field(1, ColIp), "10.0.0.10");
    EXPECT_EQ(m_console.devices().selectedRow(), 2);
    const QModelIndexList selected = view()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].row(), 2);
    EXPECT_EQ(m_prompter.entries().size(), 0u);
}

TEST_F(DeviceListPaneTest, DeletingTheSelectedRowMarksTheNextOne)
{
    // Row 1 is "two"; clear() drops the prompt entries from this click so they do not mix with
    // what follows.
    clickRow(1);
    m_prompter.clear();
    m_console.deviceList().deleteSelected();
    ASSERT_EQ(m_console.devices().count(), 2);
    // After deleting, the selection stays at row 1, which now holds "three".
    EXPECT_EQ(m_console.devices().selectedRow(), 1);
    const QModelIndexList selected = view()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].row(), 1);
    EXPECT_EQ(view()->model()->index(1, 0).data().toString(), "three");
}

TEST_F(DeviceListPaneTest, RightClickOpensTheMenuOnlyOnceTheConsoleIsIdle)
{
    QSignalSpy menu(&m_pane->contextMenuTimer(), &DelayedContextMenu::menuRequested);
    // A right click on a row only starts the delayed menu. Making the console busy during the wait
    // holds it back, and once idle it is requested at the global position of the click.
    clickRow(0, Qt::RightButton);
    EXPECT_TRUE(m_pane->contextMenuTimer().isPending());
    m_console.setBusy(true);
    QTest::qWait(80);
    EXPECT_EQ(menu.count(), 0);
    m_console.setBusy(false);
    ASSERT_TRUE(menu.wait(2000));
    EXPECT_EQ(menu[0][0].toPoint(), view()->viewport()->mapToGlobal(rowCenter(0)));
}

TEST_F(DeviceListPaneTest, AClickOnEmptySpaceKeepsTheSelectedDeviceMarked)
{
    clickRow(0);
    // A point 5 pixels above the viewport's bottom is below the three rows, so the click hits no
    // row and the selected device stays marked.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, QPoint(5, view()->viewport()->height() - 5));
    EXPECT_EQ(m_console.devices().selectedRow(), 0);
    const QModelIndexList selected = view()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].row(), 0);
}

TEST_F(DeviceListPaneTest, ARightClickOnEmptySpaceOpensNoMenu)
{
    // A right click that hits no row starts no delayed menu at all.
    QTest::mouseClick(view()->viewport(), Qt::RightButton, {}, QPoint(5, view()->viewport()->height() - 5));
    EXPECT_FALSE(m_pane->contextMenuTimer().isPending());
}

}  // namespace
}  // namespace quenda

namespace quenda {
namespace {

// Answers the password prompt the way a modal dialog does: the mouse button that selected
// the row is released over the dialog, so the list never sees that release.
class ModalLikePrompter final : public Prompter {
public:
    void showMessage(const std::string&, const std::string&, MessageIcon) override {}
    Answer ask(QuestionId, const std::string&, const std::string&, QuestionButtons, MessageIcon) override { return Answer::Cancel; }
    // Counts each prompt and releases the left button over the separate dialog widget before
    // returning credentials, so the list sees a press without a release.
    std::optional<Credentials> askCredentials(const CredentialPrompt&) override
    {
        ++prompts;
        QTest::mouseRelease(&dialog, Qt::LeftButton);
        return Credentials{"admin", "pw"};
    }

    QWidget dialog;
    int prompts = 0;
};

// A single device with no pwd.ini, so choosing it always prompts. The pane is built with its
// default remaining arguments.
TEST(DeviceListPaneModalPrompt, TheClickBehindAPromptCountsAsTheSelectingClick)
{
    test::TempDir dir;
    dir.write("Registration.txt", "one 10.0.0.9 00:01:02:0a:0b:01 04 1.0 2 probe STATUS_EMPTY_ID\n");
    ModalLikePrompter prompter;
    prompter.dialog.show();
    Console console(WorkingDirectory(dir.path()), prompter);
    DeviceListPane pane(console.deviceList(), console.state().busy);
    pane.resize(400, 300);
    pane.show();
    DeviceListView* view = pane.view();
    const QPoint row = view->visualRect(view->model()->index(0, 0)).center();

    // The press alone brings the prompt; once it returns, the device list is no longer handling a
    // selection and waits for no release.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, row);
    EXPECT_EQ(prompter.prompts, 1);
    EXPECT_FALSE(console.deviceList().isHandlingSelection());

    // A later click on the selected row checks the credentials again.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row);
    EXPECT_EQ(prompter.prompts, 2);
}

}  // namespace
}  // namespace quenda
