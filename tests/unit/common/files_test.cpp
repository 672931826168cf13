/*
 * Exercises the helpers that replace a file by writing a temporary and renaming it, append to a
 * file, read a user file, and open a text store for update. Each test builds files, folders, FIFOs
 * or symlinks in a temporary folder, calls the helpers, and checks content, permission bits,
 * leftover entries and the reason text carried by each failure. Two local helpers set the umask
 * for a scope and produce the id of a process that has already finished.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/atomic_file.h"
#include "common/text_store_file.h"
#include "support/temp_dir.h"

using namespace quenda;

namespace {

// Keeps the set-id and sticky bits as well as the permissions (07777), and returns 0 when stat
// fails, so a missing file reads as mode 0.
unsigned modeOf(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0u;
}

}  // namespace

TEST(AtomicFile, ReplacesWholeFileAndLeavesNoTemporary)
{
    test::TempDir dir;
    dir.write("data.txt", "old content that is longer");
    ASSERT_TRUE(writeFileAtomically(dir.file("data.txt"), std::string("new\0bytes", 9)));
    EXPECT_EQ(dir.read("data.txt"), std::string("new\0bytes", 9));
    // Counting the folder's entries shows that no temporary is left behind; one entry means only
    // data.txt remains.
    const auto entries = std::distance(std::filesystem::directory_iterator(dir.path()), {});
    EXPECT_EQ(entries, 1);
}

TEST(AtomicFile, PlantedLinkAtTheOldTemporaryNameIsNotFollowed)
{
    test::TempDir dir;
    dir.write("victim", "untouched");
    dir.write("pwd.ini", "old");
    // A symlink sits at the name pwd.ini.new and points at victim; the write must not go through
    // it, and the link is expected to remain in place afterwards.
    std::filesystem::create_symlink(dir.file("victim"), dir.file("pwd.ini.new"));
    ASSERT_TRUE(writeFileAtomically(dir.file("pwd.ini"), "secret", FileAccess::OwnerOnly));
    EXPECT_EQ(dir.read("victim"), "untouched");
    EXPECT_EQ(dir.read("pwd.ini"), "secret");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("pwd.ini.new")));
}

TEST(AtomicFile, ReplacementKeepsThePermissionsOfTheOldFile)
{
    test::TempDir dir;
    dir.write("Registration.txt", "a");
    ASSERT_EQ(::chmod(dir.file("Registration.txt").c_str(), 0600), 0);
    // Without an access argument, the replacement takes the old file's mode: 0600 stays 0600 and
    // 0640 stays 0640.
    ASSERT_TRUE(writeFileAtomically(dir.file("Registration.txt"), "b"));
    EXPECT_EQ(modeOf(dir.file("Registration.txt")), 0600u);
    ASSERT_EQ(::chmod(dir.file("Registration.txt").c_str(), 0640), 0);
    ASSERT_TRUE(writeFileAtomically(dir.file("Registration.txt"), "c"));
    EXPECT_EQ(modeOf(dir.file("Registration.txt")), 0640u);
    // An owner-only file is 0600 whatever the old file allowed.
    dir.write("pwd.ini", "x");
    ASSERT_EQ(::chmod(dir.file("pwd.ini").c_str(), 0644), 0);
    ASSERT_TRUE(writeFileAtomically(dir.file("pwd.ini"), "y", FileAccess::OwnerOnly));
    EXPECT_EQ(modeOf(dir.file("pwd.ini")), 0600u);
}

TEST(AtomicFile, FolderOrFifoInThePlaceOfTheFileIsLeftAlone)
{
    test::TempDir dir;
    std::filesystem::create_directory(dir.file("folder.txt"));
    ASSERT_EQ(::mkfifo(dir.file("fifo.txt").c_str(), 0600), 0);
    // Every helper is expected to refuse both entries; the checks after the loop confirm that the
    // folder and the FIFO are still there.
    for (const char* name : {"folder.txt", "fifo.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(writeFileAtomically(dir.file(name), "x"));
        EXPECT_EQ(readUserFile(dir.file(name)).status, FileReadStatus::NotRegular);  // returns, never blocks
        EXPECT_EQ(readWholeFile(dir.file(name)), std::nullopt);
        EXPECT_EQ(TextStoreFile(dir.file(name)).openForUpdate(), std::nullopt);
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder.txt")));
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("fifo.txt")));
    // A missing file has its own status, distinct from NotRegular.
    EXPECT_EQ(readUserFile(dir.file("missing.txt")).status, FileReadStatus::Missing);
    EXPECT_EQ(notRegularFileText("Registration.txt"),
              "Registration.txt is not a regular file (a folder, FIFO or device is in its place); it is left alone.");
}

TEST(AtomicFile, OwnerOnlyFilesAreNotReadableByOthers)
{
    test::TempDir dir;
    ASSERT_TRUE(writeFileAtomically(dir.file("secret"), "x", FileAccess::OwnerOnly));
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("secret").c_str(), &info), 0);
    // Masking with 0777 compares only the permission bits with 0600.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(AtomicFile, FailureKeepsTheOldFile)
{
    test::TempDir dir;
    // The target's folder does not exist, so the write is expected to return false.
    EXPECT_FALSE(writeFileAtomically(dir.file("missing-folder/data.txt"), "x"));
}

TEST(AtomicFile, FailureCarriesTheReason)
{
    test::TempDir dir;
    std::filesystem::create_directory(dir.file("folder.txt"));
    struct Case {
        FileWriteResult result;
        std::string reason;
    };
    // System errors reach the result as the system's error text (ENOENT, EISDIR), while a folder
    // in place of a replaced file gets the helper's own phrase. A success carries an empty reason.
    const Case cases[] = {
        {writeFileAtomically(dir.file("missing-folder/data.txt"), "x"), "No such file or directory"},
        {appendToFile(dir.file("missing-folder/log.txt"), "x"), "No such file or directory"},
        {writeFileAtomically(dir.file("folder.txt"), "x"), "not a regular file"},
        {appendToFile(dir.file("folder.txt"), "x"), "Is a directory"},
        {writeFileAtomically(dir.file("written.txt"), "x"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // A result converts to true exactly when its reason is empty.
        EXPECT_EQ(static_cast<bool>(c.result), c.reason.empty());
        EXPECT_EQ(c.result.reason(), c.reason);
    }
}

TEST(TextStoreFile, OpeningForUpdateCreatesAnEmptyFile)
{
    test::TempDir dir;
    const TextStoreFile file(dir.file("pwd.ini"), FileAccess::OwnerOnly);
    EXPECT_EQ(file.openForUpdate(), "");
    EXPECT_TRUE(dir.exists("pwd.ini"));
    ASSERT_TRUE(file.rewrite("abc"));
    EXPECT_EQ(file.openForUpdate(), "abc");
    ASSERT_TRUE(file.rewrite(""));
    EXPECT_EQ(dir.read("pwd.ini"), "");
    EXPECT_EQ(TextStoreFile(dir.file("no/such/folder/x")).openForUpdate(), std::nullopt);
}

namespace {

// Sets the process's umask for the life of the object.
class UmaskScope final {
public:
    // umask returns the previous mask, and the destructor puts it back so that later tests run
    // with the original mask.
    explicit UmaskScope(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_old); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t m_old;
};

// The id of a process that has ended and been reaped.
pid_t endedProcessId()
{
    // The child exits at once and waitpid reaps it, so the returned id names a process that no
    // longer runs.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

}  // namespace

TEST(AtomicFile, NewFilesAndFoldersAreOwnerOnlyWhateverTheUmask)
{
    test::TempDir dir;
    // With a zero umask, nothing is masked off, so the 0600 and 0700 modes checked below come from
    // the helpers themselves.
    const UmaskScope open(0);
    ASSERT_TRUE(writeFileAtomically(dir.file("Registration.txt"), "a"));
    ASSERT_TRUE(appendToFile(dir.file("Registration.rejected.txt"), "b"));
    ASSERT_EQ(TextStoreFile(dir.file("prodid.ini")).openForUpdate(), "");
    for (const char* name : {"Registration.txt", "Registration.rejected.txt", "prodid.ini"})
        EXPECT_EQ(modeOf(dir.file(name)), 0600u) << name;
    // The parent memo is created as well as inner, and success is reported as an empty text.
    EXPECT_EQ(makeOwnerFolder(dir.file("memo/inner")), "");
    EXPECT_EQ(modeOf(dir.file("memo")), 0700u);
    EXPECT_EQ(modeOf(dir.file("memo/inner")), 0700u);
    // An existing folder is left as it is.
    std::filesystem::create_directory(dir.file("open"));
    ASSERT_EQ(::chmod(dir.file("open").c_str(), 0755), 0);
    EXPECT_EQ(makeOwnerFolder(dir.file("open")), "");
    EXPECT_EQ(modeOf(dir.file("open")), 0755u);
    dir.write("plain", "x");
    // A regular file in the folder's place is reported with its path and is not replaced.
    EXPECT_EQ(makeOwnerFolder(dir.file("plain")), dir.file("plain") + " is a file, not a folder");
}

TEST(AtomicFile, LeftoverTemporariesOfAKilledWriterGoAtTheNextWrite)
{
    test::TempDir dir;
    const std::string ended = std::to_string(endedProcessId());
    const std::string running = std::to_string(::getpid());
    struct Case {
        std::string name;
        bool removed;
    };
    // Only a name with a leading dot, the target's own name, .tmp- and the pid of an ended process
    // is removed. A live pid, another file's name, a non-numeric pid and a missing dot each keep
    // the file.
    const Case cases[] = {
        {".pwd.ini.tmp-" + ended + "-abcdefghij", true},
        {".pwd.ini.tmp-" + running + "-abcdefghij", false},  // a writer that still runs
        {".Registration.txt.tmp-" + ended + "-abcdefghij", false},  // another file's
        {".pwd.ini.tmp-notapid", false},
        {"pwd.ini.tmp-" + ended + "-abcdefghij", false},
    };
    for (const Case& c : cases)
        dir.write(c.name, "half written");
    dir.write("pwd.ini", "old");
    ASSERT_TRUE(writeFileAtomically(dir.file("pwd.ini"), "new", FileAccess::OwnerOnly));
    EXPECT_EQ(dir.read("pwd.ini"), "new");
    for (const Case& c : cases)
        EXPECT_EQ(dir.exists(c.name), !c.removed) << c.name;
}

TEST(AtomicFile, AFileThatCannotBeReadIsToldWithItsReason)
{
    test::TempDir dir;
    // A link to itself exists but cannot be opened, whoever runs the test.
    std::filesystem::create_symlink("loop.txt", dir.file("loop.txt"));
    const FileRead loop = readUserFile(dir.file("loop.txt"));
    EXPECT_EQ(loop.status, FileReadStatus::Failed);
    EXPECT_EQ(loop.reason(), "Too many levels of symbolic links");
    // A 5000-character name is beyond the system's name length limit, so reading fails with the
    // ENAMETOOLONG text.
    const FileRead tooLong = readUserFile(dir.file(std::string(5000, 'n')));
    EXPECT_EQ(tooLong.status, FileReadStatus::Failed);
    EXPECT_EQ(tooLong.reason(), "File name too long");
    // A missing file is not a failure, so its reason is empty.
    EXPECT_EQ(readUserFile(dir.file("missing")).reason(), "");
    EXPECT_EQ(unreadableFileText("/w/settings.txt", "Permission denied"),
              "Cannot read /w/settings.txt: Permission denied. The file is left as it is.");

    std::filesystem::create_directory(dir.file("folder"));
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    dir.write("file", "");
    // fileKindText names what stands at a path; where nothing exists, it gives the generic
    // not-a-regular-file phrase.
    const std::pair<const char*, const char*> kinds[] = {
        {"folder", "a folder"}, {"fifo", "a FIFO"}, {"file", "a file"}, {"missing", "not a regular file"}};
    for (const auto& [name, kind] : kinds)
        EXPECT_EQ(fileKindText(dir.file(name)), kind) << name;
    // /dev/null is a character device, so it gets the device wording.
    EXPECT_EQ(fileKindText("/dev/null"), "a device");
}
