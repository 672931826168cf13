// Edits not yet sent: what the review before Set shows, Revert of one row, Undo newest first,
// and the review dialog itself.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "config/edit_journal.h"
#include "config/gui/edit_review_installer.h"
#include "config/gui/set_review_dialog.h"
#include "configuration_fixture.h"
#include "support/screenshot.h"

namespace quenda {
namespace {

// Builds an EditJournal over the fixture's list. The helpers change the list directly, in the way
// the view and get answers do, and the journal is checked only through its own queries.
class EditReviewTest : public test::ConfigurationFixture {
protected:
    // As the view edits: the mark when the editor opens, then the text committed.
    void edit(int row, const QString& text)
    {
        // Marking before the write follows the view's order, so the journal sees the row marked
        // while it still holds the old text.
        m_list.markModified(row);
        m_list.setValueByDisplayRow(row, text);
    }
    // As a get answer delivers a value.
    void readFromDevice(int row, const QString& text)
    {
        // Get answers address model rows, so the display row is mapped first, and the mark is
        // cleared before the value arrives.
        const int modelRow = m_list.modelRowForDisplayRow(row);
        m_list.clearModifiedMarkOfModelRow(modelRow);
        m_list.setValueByModelRow(modelRow, text);
    }

    // Watches m_list, which the fixture base builds before this member is initialized.
    EditJournal m_journal{m_list};
};

TEST_F(EditReviewTest, PendingEditsHoldTheOldAndTheNewValueInListOrder)
{
    edit(Location, "rack 4");
    edit(BaudRate, "57600  bps");
    edit(BaudRate, "115200  bps");
    // A mark without a write still counts as an edit, with the same text on both sides.
    m_list.markModified(Timeout);  // an editor opened and left: sent as it stands
    const std::vector<PendingEdit> edits = m_journal.pendingEdits();
    ASSERT_EQ(edits.size(), 3u);
    const struct {
        int row;
        const char* before;
        const char* after;
    } expected[] = {{BaudRate, "9600  bps", "115200  bps"}, {Timeout, "30  sec", "30  sec"}, {Location, "lab", "rack 4"}};
    for (size_t i = 0; i < edits.size(); ++i) {
        EXPECT_EQ(edits[i].displayRow, expected[i].row);
        EXPECT_EQ(edits[i].parameter, m_list.data(m_list.index(expected[i].row, 1)).toString());
        EXPECT_EQ(edits[i].before, expected[i].before) << i;
        EXPECT_EQ(edits[i].after, expected[i].after) << i;
        EXPECT_FALSE(edits[i].secret);
    }
}

TEST_F(EditReviewTest, UndoTakesBackOneStepAtATimeNewestFirst)
{
    edit(DeviceName, "dev-1");
    edit(BaudRate, "57600  bps");
    edit(DeviceName, "dev-2");
    ASSERT_TRUE(m_journal.canUndo());
    // Counts one changed signal for each successful undo; the failed undo at the end adds none.
    QSignalSpy changed(&m_journal, &EditJournal::changed);
    const struct {
        const char* name;
        const char* baud;
        bool nameMarked;
        bool baudMarked;
    } after[] = {
        {"dev-1", "57600  bps", true, true},
        {"dev-1", "9600  bps", true, false},
        {"dev", "9600  bps", false, false},
    };
    for (const auto& step : after) {
        ASSERT_TRUE(m_journal.undo());
        EXPECT_EQ(value(DeviceName), step.name);
        EXPECT_EQ(value(BaudRate), step.baud);
        EXPECT_EQ(m_list.isModified(DeviceName), step.nameMarked);
        EXPECT_EQ(m_list.isModified(BaudRate), step.baudMarked);
    }
    EXPECT_FALSE(m_journal.canUndo());
    EXPECT_FALSE(m_journal.undo());
    EXPECT_EQ(changed.count(), 3);
    EXPECT_TRUE(m_journal.pendingEdits().empty());
}

TEST_F(EditReviewTest, RevertGivesOneRowItsOldValueAndLeavesTheOthers)
{
    edit(DeviceName, "dev-1");
    edit(DeviceName, "dev-2");
    edit(Location, "hall");
    EXPECT_EQ(m_journal.oldValue(DeviceName), "dev");
    EXPECT_FALSE(m_journal.oldValue(BaudRate)) << "an unmarked row has nothing to revert";
    EXPECT_FALSE(m_journal.revert(BaudRate));
    // Revert goes straight back over both steps to the oldest value, "dev", and clears the mark.
    ASSERT_TRUE(m_journal.revert(DeviceName));
    EXPECT_EQ(value(DeviceName), "dev");
    EXPECT_FALSE(m_list.isModified(DeviceName));
    EXPECT_EQ(value(Location), "hall");
    EXPECT_TRUE(m_list.isModified(Location));
    // The reverted row's steps are gone: one Undo takes back the Location edit only.
    ASSERT_TRUE(m_journal.undo());
    EXPECT_EQ(value(Location), "lab");
    EXPECT_EQ(value(DeviceName), "dev");
    EXPECT_FALSE(m_journal.canUndo());
}

TEST_F(EditReviewTest, AValueFromTheDeviceEndsTheRowsEditsAndIsTheNextOldValue)
{
    edit(DeviceName, "dev-1");
    readFromDevice(DeviceName, "dev-1");  // the set was written and read back
    // The read removes the row's undo steps and its pending edit, and its value becomes the next
    // before value.
    EXPECT_FALSE(m_journal.canUndo());
    EXPECT_TRUE(m_journal.pendingEdits().empty());
    edit(DeviceName, "dev-2");
    ASSERT_EQ(m_journal.pendingEdits().size(), 1u);
    EXPECT_EQ(m_journal.pendingEdits()[0].before, "dev-1");

    // Rows shown anew (another filter entry) start with nothing to undo.
    ASSERT_TRUE(m_journal.canUndo());
    // Refilling the rows empties the undo history.
    m_list.showClassEntry(0);
    EXPECT_FALSE(m_journal.canUndo());
}

TEST_F(EditReviewTest, PasswordsAreTheSecretParameters)
{
    const struct {
        const char* label;
        bool secret;
    } cases[] = {{"Password", true}, {"SNMP password", true}, {"PASSWORD2", true}, {"Device Name", false},
                 {"Pass", false}};
    for (const auto& c : cases)
        EXPECT_EQ(EditJournal::isSecret(c.label), c.secret) << c.label;
}

TEST_F(EditReviewTest, ReviewBeforeSetAsksOnlyWhenSomethingIsMarkedAndFollowsTheAnswer)
{
    // With nothing marked, it returns true without asking, and it does the same with no journal at
    // all.
    EXPECT_TRUE(reviewBeforeSet(&m_journal, m_prompter));
    EXPECT_TRUE(m_prompter.reviews().empty()) << "nothing marked: nothing to review";
    EXPECT_TRUE(reviewBeforeSet(nullptr, m_prompter));

    edit(Location, "hall");
    // Each queued answer is used by the next review; false means the set is not sent.
    m_prompter.queueReview(false);
    EXPECT_FALSE(reviewBeforeSet(&m_journal, m_prompter));
    m_prompter.queueReview(true);
    EXPECT_TRUE(reviewBeforeSet(&m_journal, m_prompter));
    ASSERT_EQ(m_prompter.reviews().size(), 2u);
    // Each review records the changes it showed, and the first one holds the Location edit.
    const ReviewedChange& shown = m_prompter.reviews()[0].at(0);
    EXPECT_EQ(shown.before, "lab");
    EXPECT_EQ(shown.after, "hall");
    EXPECT_EQ(shown.parameter, m_list.data(m_list.index(Location, 1)).toString().toStdString());
}

std::vector<ReviewedChange> sampleChanges()
{
    // Three changes, the second of them a secret, for the dialog tests.
    return {{"/Network", "IP Address", "10.0.0.5", "10.0.0.6", false},
            {"/Administration", "Password", "old-secret", "new-secret", true},
            {"/Serial/Port/1", "Baud Rate", "9600  bps", "115200  bps", false}};
}

TEST(SetReviewDialogTest, ShowsEachChangeWithPasswordsAsDots)
{
    SetReviewDialog dialog(sampleChanges());
    dialog.show();
    QTableWidget* table = dialog.table();
    ASSERT_EQ(table->rowCount(), 3);
    ASSERT_EQ(table->columnCount(), 3);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "Parameter");
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "Old value");
    EXPECT_EQ(table->horizontalHeaderItem(2)->text(), "New value");
    EXPECT_EQ(table->item(0, 1)->text(), "10.0.0.5");
    EXPECT_EQ(table->item(0, 2)->text(), "10.0.0.6");
    EXPECT_EQ(table->item(2, 2)->text(), "115200  bps");
    for (int column = 1; column <= 2; ++column) {
        // Both value columns of the secret row show kHiddenValue.
        EXPECT_EQ(table->item(1, column)->text(), SetReviewDialog::kHiddenValue);
        EXPECT_FALSE(table->item(1, column)->text().contains("secret"));
    }
    EXPECT_EQ(dialog.sendButton()->text(), "Send");
    EXPECT_EQ(dialog.cancelButton()->text(), "Cancel");
    test::saveScreenshot(dialog, "set_review.png");
}

TEST(SetReviewDialogTest, EscapeCancelsAndSendSends)
{
    const struct {
        std::function<void(SetReviewDialog&)> act;
        int result;
    } cases[] = {
        {[](SetReviewDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }, QDialog::Rejected},
        {[](SetReviewDialog& dialog) { dialog.cancelButton()->click(); }, QDialog::Rejected},
        {[](SetReviewDialog& dialog) { dialog.sendButton()->click(); }, QDialog::Accepted},
    };
    for (const auto& c : cases) {
        SetReviewDialog dialog(sampleChanges());
        // The action runs from inside the dialog's exec loop, and the dialog is the timer's
        // context object.
        QTimer::singleShot(0, &dialog, [&] { c.act(dialog); });
        EXPECT_EQ(dialog.exec(), c.result);
    }
}

}  // namespace
}  // namespace quenda
