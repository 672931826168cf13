/*
 * Checks TrapLogBrowser, which shows one day's trap log for a choice. The choice is all devices,
 * the unknown senders in others, or one device given by its MAC with colons. Each choice maps to a
 * YYYYMMDD.txt file under trap/, and the browser keeps that file's text and path. Searches step
 * forward from the last hit and start again at the top after reporting a miss. Deleting the shown
 * file needs a Yes answer, and datesWithLogs lists the days that have a file. Messages and
 * questions go to a RecordingPrompter, whose entries the tests read back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/recording_prompter.h"
#include "support/temp_dir.h"
#include "traps/trap_log_browser.h"

namespace quenda {
namespace {

// A record opens with " \r\n[ Trap-" and closes with " \r\n". The browser drops the file's last
// two bytes, which is this closing \r\n.
const std::string kFirst = " \r\n[ Trap-V2 ]\r\nIP : 127.0.0.1\r\nTrapOID : Link Down\r\nTime : Sat Dec 12 10:00:00 2026 \r\n";
const std::string kSecond = " \r\n[ Trap-V1 ]\r\nIP : 127.0.0.1\r\nTrapOID : Link Up\r\nTime : Sat Dec 12 11:00:00 2026 \r\n";
// Year, month, day.
constexpr LogDate kDay{2026, 12, 12};

class TrapLogBrowsing : public ::testing::Test {
protected:
    // The files cover several cases. There is a shared file for all devices and a per-device
    // folder named with dashes. trap/others holds a one-byte file and a file whose name is not a
    // date.
    TrapLogBrowsing()
    {
        m_dir.write("trap/20261212.txt", kFirst + kSecond);
        m_dir.write("trap/00-11-22-33-44-55/20261212.txt", kFirst);
        m_dir.write("trap/others/20261212.txt", kSecond);
        m_dir.write("trap/others/20261130.txt", "x");
        m_dir.write("trap/others/notes.txt", kSecond);
    }

    // Turns each prompter entry into "[caption] text" so a whole list of messages compares at
    // once.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto& entry : m_prompter.entries())
            texts.push_back("[" + entry.caption + "] " + entry.text);
        return texts;
    }

    test::TempDir m_dir;
    test::RecordingPrompter m_prompter;
    // Declared after m_dir and m_prompter, so both exist when the browser is built from them.
    TrapLogBrowser m_browser{m_dir.path(), m_prompter};
};

TEST_F(TrapLogBrowsing, EachChoiceShowsItsFileWithoutTheLastLineEnd)
{
    ASSERT_TRUE(m_browser.load({TrapLogChoice::Kind::AllDevices, {}}, kDay));
    EXPECT_EQ(m_browser.currentPath(), "trap/20261212.txt");
    // The shown text is the whole file minus its final two bytes.
    EXPECT_EQ(m_browser.text(), kFirst + kSecond.substr(0, kSecond.size() - 2));
    ASSERT_TRUE(m_browser.load({TrapLogChoice::Kind::Others, {}}, kDay));
    EXPECT_EQ(m_browser.text(), kSecond.substr(0, kSecond.size() - 2));
    // The colons of the MAC become dashes in the folder name.
    ASSERT_TRUE(m_browser.load({TrapLogChoice::Kind::Device, "00:11:22:33:44:55"}, kDay));
    EXPECT_EQ(m_browser.currentPath(), "trap/00-11-22-33-44-55/20261212.txt");
    EXPECT_EQ(m_browser.text(), kFirst.substr(0, kFirst.size() - 2));
    EXPECT_TRUE(messages().empty());
}

TEST_F(TrapLogBrowsing, AMissingDayOrATinyFileShowsNothingWithoutAMessage)
{
    // A day with no file still loads, with empty text. So does the one-byte file, which has fewer
    // than two bytes to keep.
    ASSERT_TRUE(m_browser.load({TrapLogChoice::Kind::Device, "00:11:22:33:44:55"}, {2026, 12, 13}));
    EXPECT_EQ(m_browser.text(), "");
    ASSERT_TRUE(m_browser.load({TrapLogChoice::Kind::Others, {}}, {2026, 11, 30}));
    EXPECT_EQ(m_browser.text(), "");
    EXPECT_TRUE(messages().empty());
}

TEST_F(TrapLogBrowsing, AMacTextThatIsNoMacNeverBecomesAPath)
{
    // The rejected texts are: a climb out of the folder, extra path parts, the dashed form, an
    // empty text, and a MAC one group short. The prompter is cleared each round, so messages()
    // holds only this attempt's message.
    for (const std::string mac : {"../../etc", "00:11:22:33:44:55/..", "00-11-22-33-44-55", "", "00:11:22:33:44"}) {
        m_prompter.clear();
        // A refused load returns false and empties the shown text.
        EXPECT_FALSE(m_browser.load({TrapLogChoice::Kind::Device, mac}, kDay)) << mac;
        EXPECT_EQ(m_browser.text(), "");
        EXPECT_EQ(messages(), std::vector<std::string>{"[Quenda Manager] \"" + mac +
                                                       "\" is not a MAC address; no trap file is read for it."});
    }
    // The static path builder refuses the same kind of text.
    EXPECT_EQ(TrapLogBrowser::logPath({TrapLogChoice::Kind::Device, "../x"}, kDay), std::nullopt);
}

TEST_F(TrapLogBrowsing, SearchMovesToTheNextHitThenSaysNotFoundAndStartsAgain)
{
    m_browser.load({TrapLogChoice::Kind::AllDevices, {}}, kDay);
    // Each hit gives its offset in the shown text and the length of the searched text.
    const auto first = m_browser.search("IP : ");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->position, kFirst.find("IP : "));
    EXPECT_EQ(first->length, 5u);
    const auto second = m_browser.search("IP : ");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->position, kFirst.size() + kSecond.find("IP : "));
    // After the last hit the search reports the miss and gives nothing. The next call starts again
    // from the top.
    EXPECT_FALSE(m_browser.search("IP : "));
    EXPECT_EQ(messages(), std::vector<std::string>{"[Quenda Manager] Search string not found!"});
    const auto again = m_browser.search("IP : ");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->position, first->position);
    // A new text starts at the top; F3 continues from the end of the selection.
    EXPECT_EQ(m_browser.search("Link")->position, kFirst.find("Link"));
    // Here kFirst.size() is where the second record starts in the shown text, so the next hit is
    // the second "Link".
    m_browser.continueFrom(kFirst.size());
    EXPECT_EQ(m_browser.search("Link")->position, kFirst.size() + kSecond.find("Link"));
}

TEST_F(TrapLogBrowsing, EmptySearchTextAndCaseMatter)
{
    m_browser.load({TrapLogChoice::Kind::AllDevices, {}}, kDay);
    // Empty text is refused with its own message. Matching is case sensitive, so "link down"
    // misses "Link Down".
    EXPECT_FALSE(m_browser.search(""));
    EXPECT_FALSE(m_browser.search("link down"));
    EXPECT_EQ(messages(), (std::vector<std::string>{"[Quenda Manager] No Search string!",
                                                    "[Quenda Manager] Search string not found!"}));
}

TEST_F(TrapLogBrowsing, DeleteAsksAndRemovesOnlyAfterYes)
{
    m_browser.load({TrapLogChoice::Kind::Others, {}}, kDay);
    // Without a queued Yes, deleteCurrent returns false and leaves both the file and the shown
    // text.
    EXPECT_FALSE(m_browser.deleteCurrent());
    EXPECT_TRUE(m_dir.exists("trap/others/20261212.txt"));
    EXPECT_EQ(m_browser.text(), kSecond.substr(0, kSecond.size() - 2));
    m_prompter.queueAnswer(Answer::Yes);
    // After Yes the file is removed and the text emptied.
    EXPECT_TRUE(m_browser.deleteCurrent());
    EXPECT_FALSE(m_dir.exists("trap/others/20261212.txt"));
    EXPECT_EQ(m_browser.text(), "");
    // Each of the two delete calls asked one question.
    ASSERT_EQ(m_prompter.entries().size(), 2u);
    EXPECT_EQ(m_prompter.entries()[0].kind, test::RecordingPrompter::Kind::Question);
    EXPECT_EQ(m_prompter.entries()[0].caption, "Quenda Manager");
    EXPECT_EQ(m_prompter.entries()[0].text, "Current trap-file delete!\r\nAre you sure?");
    // Empty text asks nothing.
    m_prompter.clear();
    // With no text shown, deleteCurrent returns false before asking anything.
    EXPECT_FALSE(m_browser.deleteCurrent());
    EXPECT_TRUE(m_prompter.entries().empty());
}

TEST_F(TrapLogBrowsing, AFileThatCannotBeDeletedIsReported)
{
    m_browser.load({TrapLogChoice::Kind::Others, {}}, kDay);
    // The file gives way to a folder of the same name that holds a file: it cannot be removed.
    std::filesystem::remove(m_dir.file("trap/others/20261212.txt"));
    m_dir.write("trap/others/20261212.txt/keep", "x");
    m_prompter.queueAnswer(Answer::Yes);
    EXPECT_FALSE(m_browser.deleteCurrent());
    // The failure message names the path relative to the root.
    EXPECT_EQ(messages().back(), "[Quenda Manager] trap/others/20261212.txt\nFile could not be deleted.");
}

TEST_F(TrapLogBrowsing, DatesWithLogsOldestFirst)
{
    // Only date-named files count, even the one-byte one, and they are sorted oldest first;
    // notes.txt is skipped. A device with no folder gives an empty list.
    EXPECT_EQ(m_browser.datesWithLogs({TrapLogChoice::Kind::Others, {}}),
              (std::vector<LogDate>{{2026, 11, 30}, {2026, 12, 12}}));
    EXPECT_EQ(m_browser.datesWithLogs({TrapLogChoice::Kind::Device, "00:99:22:33:44:55"}), std::vector<LogDate>{});
}

}  // namespace
}  // namespace quenda
