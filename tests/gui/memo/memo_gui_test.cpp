/*
 * These tests cover the memo feature of a main window composed with device management off. A
 * read-only pane shows the note stored for the selected device, and the Memo command opens a modal
 * dialog whose Save writes the note and whose Close discards edits. Notes are files under memo/
 * named after the device's MAC with dashes in place of colons. They are stored with CRLF line ends
 * and shown with LF. Each test writes settings, a two-device registration and one note into a temp
 * directory, then changes the console's selection or runs the dialog through runMemoDialog.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "app/console.h"
#include "app/gui/composition.h"
#include "app/gui/main_window.h"
#include "memo/gui/memo_dialog.h"
#include "memo/gui/memo_pane.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

using namespace quenda;

namespace {

class MemoWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir.write("settings.txt", "Disable\r\ntavrin\r\ntelnet.exe\r\n[IP]\r\n\r\n[IP]\r\nDisable\r\n4000\r\n30");
        m_dir.write("Registration.txt", "QX_100 10.0.0.9 00:01:02:0a:0b:0c 01 1.2 2 probe STATUS_EMPTY_ID\n"
                                        "QX_400 10.0.0.10 00:01:02:0A:0B:0D 51 3.1 2 Quick STATUS_EMPTY_ID\n");
        // Only the first device, whose MAC is listed in lower case, has a note.
        m_dir.write("memo/00-01-02-0a-0b-0c_memo.dat", "rack 4, shelf 2\r\nconsole cable on port 1\r\nspare PSU");
        MainWindowOptions options;
        options.manageDevices = false;
        m_window = composeMainWindow(m_console, options);
        m_window->show();
        m_pane = qobject_cast<MemoPane*>(m_window->dock(Pane::Memo)->widget());
        // The tests dereference m_pane, so a missing memo pane stops SetUp here.
        ASSERT_NE(m_pane, nullptr);
    }

    QString paneText() const { return m_pane->edit()->toPlainText(); }

    // Runs the Memo command; while the dialog is open, work(dialog) drives it.
    template <typename Work>
    bool runMemoDialog(Work work)
    {
        bool handled = false;
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<MemoDialog*>(QApplication::activeModalWidget())) {
                handled = true;
                work(*dialog);
                if (dialog->isVisible())
                    dialog->closeButton()->click();
            }
        });
        m_window->action(CommandId::Memo)->trigger();
        return handled;
    }

    test::TempDir m_dir;
    test::RecordingPrompter m_prompter;
    // m_console is initialised from m_dir and m_prompter, so it must be declared after both.
    Console m_console{WorkingDirectory(m_dir.path()), m_prompter, [] { return true; }};
    std::unique_ptr<MainWindow> m_window;
    MemoPane* m_pane = nullptr;
};

TEST_F(MemoWindowTest, PaneFollowsTheSelectedDevice)
{
    EXPECT_TRUE(m_pane->edit()->isReadOnly());
    EXPECT_EQ(paneText(), "");
    m_console.devices().setSelectedRow(0);
    EXPECT_EQ(paneText(), "rack 4, shelf 2\nconsole cable on port 1\nspare PSU");
    m_console.devices().setSelectedRow(1);
    // The second device has no note file, so the pane is empty.
    EXPECT_EQ(paneText(), "");
    m_console.devices().setSelectedRow(0);
    // kNoRow clears the selection, and the pane empties again.
    m_console.devices().setSelectedRow(DeviceTable::kNoRow);
    EXPECT_EQ(paneText(), "");
    // The edit leaves 20 pixels free to the right and below.
    m_pane->resize(300, 200);
    // For example, a 300 by 200 pane gives an edit of 280 by 180 at the origin.
    EXPECT_EQ(m_pane->edit()->geometry(), QRect(0, 0, 280, 180));
}

TEST_F(MemoWindowTest, MemoDialogSavesTheNoteWithCrLfUnderTheMacAsListed)
{
    m_console.devices().setSelectedRow(1);
    const bool opened = runMemoDialog([this](MemoDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Memo");
        EXPECT_EQ(dialog.edit()->toPlainText(), "");
        // Opening leaves an empty note behind, named with the MAC's letter case.
        EXPECT_TRUE(m_dir.exists("memo/00-01-02-0A-0B-0D_memo.dat"));
        dialog.edit()->setFocus();
        QTest::keyClicks(dialog.edit(), "first");
        QTest::keyClick(dialog.edit(), Qt::Key_Return);
        QTest::keyClicks(dialog.edit(), "second");
        QTest::keyClick(dialog.edit(), Qt::Key_Return);
        QTest::keyClicks(dialog.edit(), "third");
        EXPECT_TRUE(dialog.isVisible());
        if (const QString folder = qEnvironmentVariable("QUENDA_SCREENSHOT_DIR"); !folder.isEmpty()) {
            EXPECT_TRUE(dialog.grab().save(folder + "/memo_dialog.png"));
        }
        dialog.saveButton()->click();
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(opened);
    // The three typed lines are stored joined by CRLF.
    EXPECT_EQ(m_dir.read("memo/00-01-02-0A-0B-0D_memo.dat"), "first\r\nsecond\r\nthird");
    EXPECT_EQ(paneText(), "first\nsecond\nthird");
    // No message is shown when saving succeeds.
    EXPECT_TRUE(m_prompter.messages().empty());

    m_window->resize(1000, 700);
    // Processes pending events so the resize is applied before the pane is grabbed.
    QCoreApplication::processEvents();
    const QImage pane = m_window->dock(Pane::Memo)->grab().toImage();
    EXPECT_FALSE(pane.isNull());
    if (const QString folder = qEnvironmentVariable("QUENDA_SCREENSHOT_DIR"); !folder.isEmpty()) {
        EXPECT_TRUE(pane.save(folder + "/memo_pane.png"));
        EXPECT_TRUE(m_window->grab().save(folder + "/memo_window.png"));
    }
}

TEST_F(MemoWindowTest, NoteThatCannotBeWrittenKeepsTheDialogOpenWithTheText)
{
    m_console.devices().setSelectedRow(0);
    std::filesystem::remove_all(m_dir.file("memo"));
    // A plain file now sits where the memo folder is expected, so writing the note fails.
    m_dir.write("memo", "a file where the folder should be");
    QString kept;
    bool stayedOpen = false;
    const bool opened = runMemoDialog([&](MemoDialog& dialog) {
        dialog.edit()->setPlainText("do not lose this");
        dialog.saveButton()->click();
        stayedOpen = dialog.isVisible();
        kept = dialog.edit()->toPlainText();
    });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(kept, "do not lose this");
    ASSERT_EQ(m_prompter.messages().size(), 1u);
    EXPECT_EQ(m_prompter.messages()[0].caption, "Memo");
    // rfind with position 0 returning 0 checks that the message begins with this prefix.
    EXPECT_EQ(m_prompter.messages()[0].text.rfind("Cannot write the memo ", 0), 0u) << m_prompter.messages()[0].text;
}

TEST_F(MemoWindowTest, CloseLeavesTheNoteAsItWas)
{
    m_console.devices().setSelectedRow(0);
    const bool opened = runMemoDialog([](MemoDialog& dialog) {
        EXPECT_EQ(dialog.edit()->toPlainText(), "rack 4, shelf 2\nconsole cable on port 1\nspare PSU");
        dialog.edit()->setPlainText("changed");
        dialog.closeButton()->click();
    });
    EXPECT_TRUE(opened);
    // The file keeps its original CRLF content, because Close saves nothing.
    EXPECT_EQ(m_dir.read("memo/00-01-02-0a-0b-0c_memo.dat"), "rack 4, shelf 2\r\nconsole cable on port 1\r\nspare PSU");
    EXPECT_EQ(paneText(), "rack 4, shelf 2\nconsole cable on port 1\nspare PSU");
}

}  // namespace
