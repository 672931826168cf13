/*
 * Tests CredentialStore, which keeps MAC, ID and password entries read from an INI-style file and
 * reports problems through the prompter it is given. Each test writes the file through TempDir,
 * builds a store with makeStore and calls load before anything else. It then checks both the
 * entries in memory and the exact bytes or permissions on disk. RecordingPrompter keeps every
 * message the store shows, so tests assert on captions, texts and how many messages there were.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include "inventory/credential_store.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

using test::RecordingPrompter;
using test::TempDir;

// Every store from makeStore shares one file path in the temp directory and one prompter, so a
// second store in a test rereads what the first saved, and messages from both land in the same
// record.
class CredentialStoreTest : public ::testing::Test {
protected:
    CredentialStore makeStore() { return CredentialStore(m_dir.file("pwd.ini"), m_prompter); }
    void writeEntries(std::initializer_list<CredentialEntry> entries)
    {
        // Building the file with formatCredentialFile starts each test from the same text the
        // store writes itself, so saved output can be compared byte for byte with it.
        m_dir.write("pwd.ini", formatCredentialFile(entries).text);
    }

    TempDir m_dir;
    RecordingPrompter m_prompter;
};

TEST_F(CredentialStoreTest, AMissingFileIsCreatedByTheFirstSaveReadableByItsOwnerOnly)
{
    CredentialStore store = makeStore();
    // Loading an absent file succeeds and gives zero entries.
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.count(), 0);
    // Nothing is created by reading: a run killed before its first save leaves no empty file.
    EXPECT_FALSE(m_dir.exists("pwd.ini"));
    // append writes to disk at once: the file exists and holds the entry without a call to save.
    ASSERT_TRUE(store.append("00:0A:0B:0C:0D:01", "u", "p"));
    struct stat info {};
    ASSERT_EQ(::stat(m_dir.file("pwd.ini").c_str(), &info), 0);
    // Masking with 0777 keeps only the permission bits; 0600 means read and write for the owner
    // and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(m_dir.read("pwd.ini"), formatCredentialFile({{"00:0A:0B:0C:0D:01", "u", "p"}}).text);
}

TEST_F(CredentialStoreTest, AStoreKeptForTheRunSeesChangesMadeOutsideIt)
{
    writeEntries({{"00:0A:0B:0C:0D:01", "a", "1"}});
    CredentialStore store = makeStore();
    ASSERT_TRUE(store.load());
    ASSERT_EQ(store.count(), 1);
    // Entries changed in memory and not saved do not survive the next load.
    store.put("00:0A:0B:0C:0D:01", "changed", "x", 0);
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.get(0)->user, "a");
    // Another program rewrites the file (a different size): the next load reads it again.
    writeEntries({{"00:0A:0B:0C:0D:01", "a", "1"}, {"00:0A:0B:0C:0D:02", "bb", "22"}});
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.count(), 2);
    EXPECT_EQ(store.get(1)->user, "bb");
    // What the store saves is what it loads next.
    ASSERT_TRUE(store.remove(0));
    // After removing index 0, save and load again: the former second entry is now index 0, so
    // removal shifts later entries down.
    ASSERT_TRUE(store.save());
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.count(), 1);
    EXPECT_EQ(store.get(0)->mac, "00:0A:0B:0C:0D:02");
}

TEST_F(CredentialStoreTest, SavedFileIsOwnerOnlyEvenWhenItWasWider)
{
    // The file is widened to 0644 before the store touches it, so the check below proves the mode
    // is narrowed on every write and not only when the file is first created.
    writeEntries({{"AA", "u", "p"}});
    ::chmod(m_dir.file("pwd.ini").c_str(), 0644);
    CredentialStore store = makeStore();
    store.load();
    ASSERT_TRUE(store.append("BB", "v", "q"));
    struct stat info {};
    ASSERT_EQ(::stat(m_dir.file("pwd.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(CredentialStoreTest, FindIsCaseSensitive)
{
    writeEntries({{"00:0A:0B:0C:0D:0E", "admin", "pw"}});
    CredentialStore store = makeStore();
    store.load();
    // find returns -1 when nothing matches and the index otherwise; the lowercase spelling of the
    // same MAC does not match.
    EXPECT_EQ(store.find("00:0a:0b:0c:0d:0e"), -1);
    EXPECT_EQ(store.find("00:0A:0B:0C:0D:0E"), 0);
}

TEST_F(CredentialStoreTest, RemovingTheFirstOfThreeRenumbersTheOthers)
{
    writeEntries({{"AA", "u1", "p1"}, {"BB", "u2", "p2"}, {"CC", "u3", "p3"}});
    CredentialStore store = makeStore();
    store.load();
    ASSERT_TRUE(store.remove(0));
    ASSERT_TRUE(store.save());
    // The saved text uses CRLF line ends, a blank line before each section, a space after each
    // value, and section numbers counted again from 1, so BB becomes [1] and CC [2].
    EXPECT_EQ(m_dir.read("pwd.ini"), "\r\n[1]\r\nMAC : BB \r\nID : u2 \r\nPassword : p2 \r\n"
                                     "\r\n[2]\r\nMAC : CC \r\nID : u3 \r\nPassword : p3 \r\n");
}

TEST_F(CredentialStoreTest, PositionBeyondTheCountIsRefusedWithAMessage)
{
    writeEntries({{"AA", "u1", "p1"}});
    CredentialStore store = makeStore();
    store.load();
    // Valid positions run from 0 to count inclusive; with one entry, 0 and 1 pass and 2 fails.
    EXPECT_TRUE(store.setPosition(0));
    EXPECT_TRUE(store.setPosition(1));  // the append position
    EXPECT_TRUE(m_prompter.entries().empty());
    EXPECT_FALSE(store.setPosition(2));
    // put at a position past the append slot is refused with the same message, so the two refusals
    // give exactly two messages.
    EXPECT_FALSE(store.put("XX", "u", "p", 5));
    ASSERT_EQ(m_prompter.messages().size(), 2u);
    EXPECT_EQ(m_prompter.messages()[0].caption, "Fatal Error");
    EXPECT_EQ(m_prompter.messages()[0].text, "Out of range of the database !");
    // The refused setPosition(2) left the position at the last accepted value, 1.
    EXPECT_EQ(store.position(), 1);
}

TEST_F(CredentialStoreTest, PutAtTheCountIsNotSavedUntilAppended)
{
    writeEntries({{"AA", "u1", "p1"}});
    const std::string before = m_dir.read("pwd.ini");
    CredentialStore store = makeStore();
    store.load();
    // put at the append slot succeeds but adds nothing: count stays 1, BB is not found, and save
    // leaves the file byte-identical until append is called.
    ASSERT_TRUE(store.put("BB", "typed", "secret", store.count()));
    EXPECT_EQ(store.count(), 1);
    EXPECT_EQ(store.find("BB"), -1);
    store.save();
    EXPECT_EQ(m_dir.read("pwd.ini"), before);

    ASSERT_TRUE(store.append("BB", "typed", "secret"));
    CredentialStore reread = makeStore();
    reread.load();
    ASSERT_EQ(reread.count(), 2);
    EXPECT_EQ(reread.get(1), (CredentialEntry{"BB", "typed", "secret"}));
}

TEST_F(CredentialStoreTest, PutReplacesAnEntryInPlace)
{
    writeEntries({{"AA", "u1", "p1"}, {"BB", "u2", "p2"}});
    CredentialStore store = makeStore();
    store.load();
    ASSERT_TRUE(store.put("AA", "new", "pass word", 0));
    store.save();
    CredentialStore reread = makeStore();
    reread.load();
    EXPECT_EQ(reread.get(0), (CredentialEntry{"AA", "new", "pass word"}));
    EXPECT_EQ(reread.get(1), (CredentialEntry{"BB", "u2", "p2"}));
}

TEST_F(CredentialStoreTest, IncompleteEntryIsReportedAndTheEntriesAfterItAreStillWritten)
{
    // The first entry has an empty ID and the file uses LF line ends; load still counts both
    // entries, but save reports the incomplete one once and writes only BB, which rereads at index
    // 0.
    m_dir.write("pwd.ini", "\n[1]\nMAC : AA \nID :  \nPassword : p1 \n\n[2]\nMAC : BB \nID : u2 \nPassword : p2 \n");
    CredentialStore store = makeStore();
    store.load();
    ASSERT_EQ(store.count(), 2);
    store.save();
    ASSERT_EQ(m_prompter.messages().size(), 1u);
    EXPECT_EQ(m_prompter.messages()[0].caption, "Error");
    EXPECT_EQ(m_prompter.messages()[0].text, "Wrong data type!!");
    CredentialStore reread = makeStore();
    reread.load();
    EXPECT_EQ(reread.count(), 1);
    EXPECT_EQ(reread.find("BB"), 0);
}

TEST_F(CredentialStoreTest, AFullStoreRefusesToAppend)
{
    std::vector<CredentialEntry> entries;
    // 5000 entries fill the store, so both append and put at the append slot are refused, the
    // count stays 5000 and each refusal shows a message.
    for (int i = 0; i < 5000; ++i)
        entries.push_back({"M" + std::to_string(i), "u", "p"});
    m_dir.write("pwd.ini", formatCredentialFile(entries).text);
    CredentialStore store = makeStore();
    store.load();
    ASSERT_EQ(store.count(), 5000);
    EXPECT_FALSE(store.append("NEW", "u", "p"));
    EXPECT_FALSE(store.put("NEW", "u", "p", 5000));
    EXPECT_EQ(store.count(), 5000);
    ASSERT_EQ(m_prompter.messages().size(), 2u);
    EXPECT_EQ(m_prompter.messages()[0].text, "Out of range of the database !");
}

TEST_F(CredentialStoreTest, AFailedWriteIsReported)
{
    // A directory at the file's path makes every write fail, so append and clearFile both return
    // false and each reports the write error.
    std::filesystem::create_directory(m_dir.file("pwd.ini"));
    CredentialStore store = makeStore();
    store.load();
    EXPECT_FALSE(store.append("AA", "u", "p"));
    EXPECT_FALSE(store.clearFile());
    ASSERT_EQ(m_prompter.messages().size(), 2u);
    EXPECT_EQ(m_prompter.messages()[0].caption, "Error");
    EXPECT_EQ(m_prompter.messages()[0].text, "Fail to write pwd.ini! The passwords are not saved.");
}

TEST_F(CredentialStoreTest, ClearFileEmptiesTheFile)
{
    writeEntries({{"AA", "u1", "p1"}});
    CredentialStore store = makeStore();
    store.load();
    // clearFile leaves a zero-byte file rather than deleting it, and empties the entries in memory
    // as well.
    ASSERT_TRUE(store.clearFile());
    EXPECT_EQ(m_dir.read("pwd.ini"), "");
    EXPECT_EQ(store.count(), 0);
}

}  // namespace
}  // namespace quenda
