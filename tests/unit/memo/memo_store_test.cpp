/*
 * Tests the per-device memo store: how a MAC text becomes a file name under memo/, how saved text
 * gets CR LF line breaks, and how failures reach the user. The fixture builds a MemoStore on a
 * fresh temporary folder with a prompter that records each message. A test can therefore inspect
 * both the files on disk and the messages shown. Each failure case checks the return value of the
 * call together with the recorded message text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

#include "memo/memo_store.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

using namespace quenda;

namespace {

class MemoStoreTest : public ::testing::Test {
protected:
    test::TempDir m_dir;
    test::RecordingPrompter m_prompter;
    // This member is declared after m_dir and m_prompter, so both exist before the store is built
    // from them. Moving it up would hand the store a folder and prompter not yet constructed.
    MemoStore m_store{WorkingDirectory(m_dir.path()), m_prompter};
};

TEST(MemoFileName, KeepsTheLetterCaseOfTheMac)
{
    // Colons become dashes and the letters keep their case, so a MAC written in upper and in lower
    // case names two different files.
    EXPECT_EQ(memoFileName("00:01:02:0a:0b:0c"), "memo/00-01-02-0a-0b-0c_memo.dat");
    EXPECT_EQ(memoFileName("00:01:02:0A:0B:0C"), "memo/00-01-02-0A-0B-0C_memo.dat");
    // Refused inputs are an empty text, a path, a MAC of five groups and a MAC followed by a path.
    for (const char* bad : {"", "../../etc/passwd", "00:01:02:0a:0b", "00:01:02:0a:0b:0c/x"})
        EXPECT_FALSE(memoFileName(bad).has_value()) << bad;
}

TEST_F(MemoStoreTest, ThreeLineNoteIsStoredWithCrLfAndReadBack)
{
    ASSERT_TRUE(m_store.save("00:01:02:0a:0b:0c", "first line\nsecond\nthird"));
    EXPECT_EQ(m_dir.read("memo/00-01-02-0a-0b-0c_memo.dat"), "first line\r\nsecond\r\nthird");
    EXPECT_EQ(m_store.read("00:01:02:0a:0b:0c"), "first line\r\nsecond\r\nthird");
    EXPECT_EQ(memoTextForDisplay(m_store.read("00:01:02:0a:0b:0c")), "first line\nsecond\nthird");
    // After a save, no ".new" file is left next to the memo.
    EXPECT_FALSE(m_dir.exists("memo/00-01-02-0a-0b-0c_memo.dat.new"));

    // Breaks that are already CR LF are not doubled; lone CRs become CR LF as well.
    ASSERT_TRUE(m_store.save("00:01:02:0a:0b:0c", "a\r\nb\rc\n\n"));
    // Trace: "a\r\n" stays as it is, the lone CR after b becomes CR LF, and each of the two
    // trailing LFs becomes CR LF.
    EXPECT_EQ(m_dir.read("memo/00-01-02-0a-0b-0c_memo.dat"), "a\r\nb\r\nc\r\n\r\n");
    // Another letter case of the MAC is another device's file name.
    EXPECT_EQ(m_store.read("00:01:02:0A:0B:0C"), "");
    EXPECT_TRUE(m_prompter.entries().empty());
}

TEST_F(MemoStoreTest, OpeningForEditingCreatesFolderAndEmptyNoteButKeepsAnExistingOne)
{
    // A first open for a device creates the memo folder and an empty file, and returns the empty
    // text.
    EXPECT_EQ(m_store.openForEditing("00:01:02:0a:0b:0d"), "");
    EXPECT_TRUE(m_dir.exists("memo/00-01-02-0a-0b-0d_memo.dat"));
    EXPECT_EQ(m_dir.read("memo/00-01-02-0a-0b-0d_memo.dat"), "");

    m_dir.write("memo/00-01-02-0a-0b-0e_memo.dat", "kept\r\nas is");
    EXPECT_EQ(m_store.openForEditing("00:01:02:0a:0b:0e"), "kept\r\nas is");
    EXPECT_EQ(m_dir.read("memo/00-01-02-0a-0b-0e_memo.dat"), "kept\r\nas is");
    EXPECT_TRUE(m_prompter.entries().empty());
}

TEST_F(MemoStoreTest, NoteThatCannotBeWrittenIsReported)
{
    // A file where the folder should be: nothing can be created in it (even as root).
    m_dir.write("memo", "not a folder");
    // With a plain file named memo in the folder's place, the open still gives empty text and the
    // save fails. The two calls together leave a single message whose text starts with the path
    // that could not be written.
    EXPECT_EQ(m_store.openForEditing("00:01:02:0a:0b:0c"), "");
    EXPECT_FALSE(m_store.save("00:01:02:0a:0b:0c", "typed text"));
    ASSERT_EQ(m_prompter.messages().size(), 1u);
    EXPECT_EQ(m_prompter.messages()[0].caption, "Memo");
    EXPECT_EQ(m_prompter.messages()[0].text.rfind("Cannot write the memo " + m_dir.file("memo/00-01-02-0a-0b-0c_memo.dat"), 0), 0u)
        << m_prompter.messages()[0].text;
    // The blocking file must stay untouched.
    EXPECT_EQ(m_dir.read("memo"), "not a folder");

    m_prompter.clear();
    // A text that is not a MAC is refused, and the message quotes it as typed.
    EXPECT_FALSE(m_store.save("not a mac", "typed text"));
    ASSERT_EQ(m_prompter.messages().size(), 1u);
    EXPECT_EQ(m_prompter.messages()[0].text, "Cannot keep a memo for a device whose MAC address reads \"not a mac\"");
}

TEST_F(MemoStoreTest, NoteThatExistsButCannotBeReadIsNotOfferedForEditing)
{
    // A folder in place of the note: it exists, but there is no text to read.
    std::filesystem::create_directories(m_dir.file("memo/00-01-02-0a-0b-0c_memo.dat"));
    // The result is no value rather than an empty text, so a folder in the note's place is not
    // offered as a note to edit.
    EXPECT_FALSE(m_store.openForEditing("00:01:02:0a:0b:0c").has_value());
    ASSERT_EQ(m_prompter.messages().size(), 1u);
    EXPECT_EQ(m_prompter.messages()[0].text, "Cannot read the memo " + m_dir.file("memo/00-01-02-0a-0b-0c_memo.dat"));
}

TEST_F(MemoStoreTest, SomethingElseInTheNotesPlaceIsSaidForWhatItIs)
{
    const std::string path = m_dir.file("memo/00-01-02-0a-0b-0c_memo.dat");
    struct Case {
        const char* kind;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a folder", [&] { std::filesystem::create_directories(path); }},
        {"a FIFO",
         [&] {
             std::filesystem::create_directories(m_dir.file("memo"));
             // An ASSERT inside this lambda returns from the lambda only, so a failed mkfifo still
             // lets the checks below run.
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each case starts from an empty memo folder. The prompter is cleared after the setup, so
        // only messages from the read and the save are counted.
        std::filesystem::remove_all(m_dir.file("memo"));
        c.make();
        m_prompter.clear();
        // readReported gives no value for something that is not a memo file, and save refuses to
        // replace it; each message names the kind found.
        EXPECT_EQ(m_store.readReported("00:01:02:0a:0b:0c"), std::nullopt);
        EXPECT_FALSE(m_store.save("00:01:02:0a:0b:0c", "typed"));
        const auto messages = m_prompter.messages();
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].text,
                  "Cannot read the memo " + path + ": it is " + c.kind + ", not a memo file; it is left alone.");
        EXPECT_EQ(messages[1].text,
                  "Cannot write the memo " + path + ": it is " + c.kind + ", not a memo file; it is left alone.");
    }
}

TEST_F(MemoStoreTest, AMissingNoteReadsEmptyWithoutAMessage)
{
    // A missing note is not a failure: it reads as empty text and leaves no message.
    EXPECT_EQ(m_store.readReported("00:01:02:0a:0b:0c"), "");
    m_dir.write("memo/00-01-02-0a-0b-0c_memo.dat", "a\r\nb");
    EXPECT_EQ(m_store.readReported("00:01:02:0a:0b:0c"), "a\r\nb");
    EXPECT_TRUE(m_prompter.entries().empty());
}

}  // namespace
