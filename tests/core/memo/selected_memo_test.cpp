/*
 * Checks that SelectedMemo's text follows the device selected in a DeviceTable, with each note
 * read through a MemoStore rooted in a temporary directory. The fixture writes two note files and
 * adds three devices: a and c have notes, and b, in the middle, has none. Each test drives the
 * table's selection, rows or order, and then reads the memo's text. The first test also counts
 * textChanged emissions. The last saves a note and shows that it appears only after reload.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "inventory/device_table.h"
#include "memo/memo_store.h"
#include "memo/selected_memo.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

using namespace quenda;

namespace {

DeviceRow device(const std::string& name, const std::string& mac)
{
    DeviceRow row;
    row.setField(ColName, name);
    row.setField(ColIp, "10.0.0.1");
    row.setField(ColMac, mac);
    return row;
}

class SelectedMemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The note is written with CRLF. The first test expects it back with a plain "\n", so the
        // CR LF pair is collapsed when it is read.
        m_dir.write("memo/00-01-02-0a-0b-01_memo.dat", "alpha\r\nsecond line");
        // The file names use hyphens where the devices use colons, and this one uses uppercase
        // hex. Both spellings must map to their device's MAC.
        m_dir.write("memo/00-01-02-0A-0B-03_memo.dat", "gamma");
        m_table.appendRow(device("a", "00:01:02:0a:0b:01"));
        m_table.appendRow(device("b", "00:01:02:0a:0b:02"));  // no note
        m_table.appendRow(device("c", "00:01:02:0A:0B:03"));
    }

    test::TempDir m_dir;
    test::RecordingPrompter m_prompter;
    DeviceTable m_table;
    // Members are built in declaration order, so the directory and prompter exist before the
    // store, and the table and store exist before the memo that watches them.
    MemoStore m_store{WorkingDirectory(m_dir.path()), m_prompter};
    SelectedMemo m_memo{m_table, m_store};
};

TEST_F(SelectedMemoTest, SelectionChangeReplacesOrEmptiesTheNote)
{
    EXPECT_EQ(m_memo.text(), "");
    QSignalSpy changed(&m_memo, &SelectedMemo::textChanged);
    // Each of the five selection changes that follow alters the text (alpha, gamma, empty, alpha,
    // empty), so each emits textChanged exactly once.
    m_table.setSelectedRow(0);
    EXPECT_EQ(m_memo.text(), "alpha\nsecond line");
    m_table.setSelectedRow(2);
    EXPECT_EQ(m_memo.text(), "gamma");
    m_table.setSelectedRow(1);
    EXPECT_EQ(m_memo.text(), "");
    m_table.setSelectedRow(0);
    m_table.setSelectedRow(DeviceTable::kNoRow);
    EXPECT_EQ(m_memo.text(), "");
    ASSERT_EQ(changed.count(), 5);
    EXPECT_EQ(changed[0][0].toString(), "alpha\nsecond line");
    EXPECT_EQ(changed[4][0].toString(), "");
}

TEST_F(SelectedMemoTest, FollowsTheSelectedDeviceThroughDeletesAndSorts)
{
    m_table.setSelectedRow(0);
    // The selected row goes: the selection stays at index 0, now device b without a note.
    m_table.removeDevice(0);
    EXPECT_EQ(m_memo.text(), "");
    m_table.setSelectedRow(1);
    EXPECT_EQ(m_memo.text(), "gamma");
    // Sorting keeps the selected index, which now holds another device.
    m_table.sortRows(ColName, false);
    EXPECT_EQ(m_table.selectedDevice()->field(ColName), "b");
    EXPECT_EQ(m_memo.text(), "");
    // The table becomes empty.
    m_table.removeDevice(0);
    m_table.removeDevice(0);
    EXPECT_EQ(m_table.count(), 0);
    EXPECT_EQ(m_memo.text(), "");
}

TEST_F(SelectedMemoTest, ReloadShowsANoteJustSaved)
{
    m_table.setSelectedRow(1);
    // The store writes the note at once, but the memo keeps its old text until reload is called.
    ASSERT_TRUE(m_store.save("00:01:02:0a:0b:02", "new\nnote"));
    EXPECT_EQ(m_memo.text(), "");
    m_memo.reload();
    EXPECT_EQ(m_memo.text(), "new\nnote");
}

}  // namespace
