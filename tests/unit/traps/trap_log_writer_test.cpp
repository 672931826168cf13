/*
 * Checks TrapLogWriter, which appends trap records to daily files below a root folder. Records are
 * buffered and reach the file only at flush, at closeAll or when a batch fills. Writing is refused
 * through links and to anything but a regular file, and paths that leave the root are refused.
 * Folders are created as 0700 and files as 0600, and a short write leaves only whole records in
 * the file. Failures go to a callback once per file until writing works again. The file names come
 * from trapLogFiles, and the cut of a half-written record from wholeRecordsLength.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "support/temp_dir.h"
#include "traps/trap_log_layout.h"
#include "traps/trap_log_writer.h"

namespace quenda {
namespace {

namespace fs = std::filesystem;

const std::string kRecord = " \r\n[ Trap-V2 ]\r\nIP : 127.0.0.5\r\nTrapOID : Link Down\r\nTime : Sat Dec 12 00:30:00 2026 \r\n";

class TrapLogWriting : public ::testing::Test {
protected:
    // These members are declared before m_writer, so the list and the folder exist when the
    // writer's callback can first run.
    std::vector<std::pair<std::string, LogFailure>> m_failures;
    test::TempDir m_dir;
    TrapLogWriter m_writer{m_dir.path(), [this](const std::string& path, LogFailure failure) {
                               m_failures.emplace_back(path, failure);
                           }};
};

// What lies at the daily file's place before the first record arrives.
struct Planted {
    const char* name;
    void (*plant)(const test::TempDir& dir);
};

// Each entry plants something other than a regular file at the daily file's place before the first
// record arrives.
const Planted kPlanted[] = {
    {"link to a file outside",
     [](const test::TempDir& dir) {
         dir.write("outside.txt", "kept");
         // A link to a real file outside must be neither written through nor replaced.
         fs::create_symlink(dir.file("outside.txt"), dir.file("trap/others/20261211.txt"));
     }},
    {"dangling link",
     [](const test::TempDir& dir) { fs::create_symlink(dir.file("created-through-link.txt"), dir.file("trap/others/20261211.txt")); }},
    {"FIFO", [](const test::TempDir& dir) { ASSERT_EQ(::mkfifo(dir.file("trap/others/20261211.txt").c_str(), 0600), 0); }},
    {"folder", [](const test::TempDir& dir) { fs::create_directory(dir.file("trap/others/20261211.txt")); }},
};

TEST_F(TrapLogWriting, OnlyARegularFileAtTheDailyPlaceIsWrittenNeverThroughALinkAndWithoutBlocking)
{
    // Each case gets a fresh folder and writer, so failures from one case cannot mute the report
    // of the next.
    for (const Planted& planted : kPlanted) {
        test::TempDir dir;
        fs::create_directories(dir.file("trap/others"));
        planted.plant(dir);
        std::vector<std::pair<std::string, LogFailure>> failures;
        TrapLogWriter writer(dir.path(), [&](const std::string& path, LogFailure failure) { failures.emplace_back(path, failure); });
        EXPECT_FALSE(writer.append("trap/others/20261211.txt", kRecord)) << planted.name;
        // Both appends fail, but the callback below records a single Open failure for the path.
        EXPECT_FALSE(writer.append("trap/others/20261211.txt", kRecord)) << planted.name;
        writer.flush();
        EXPECT_EQ(failures, (std::vector<std::pair<std::string, LogFailure>>{{"trap/others/20261211.txt", LogFailure::Open}}))
            << planted.name;
        EXPECT_TRUE(writer.hadFailure()) << planted.name;
        // The dangling link did not lead to its target being created.
        EXPECT_FALSE(dir.exists("created-through-link.txt")) << planted.name;
        // Only the first case plants outside.txt, and its content must be unchanged.
        if (dir.exists("outside.txt")) {
            EXPECT_EQ(dir.read("outside.txt"), "kept") << planted.name;
        }
    }
}

TEST_F(TrapLogWriting, AFolderOnTheWayThatIsALinkIsNotFollowed)
{
    fs::create_directories(m_dir.file("elsewhere"));
    fs::create_directories(m_dir.file("trap"));
    // The folder trap/others is itself a link to elsewhere.
    fs::create_directory_symlink(m_dir.file("elsewhere"), m_dir.file("trap/others"));
    EXPECT_FALSE(m_writer.append("trap/others/20261211.txt", kRecord));
    m_writer.flush();
    // Nothing was created through the link.
    EXPECT_TRUE(fs::is_empty(m_dir.file("elsewhere")));
    EXPECT_EQ(m_failures.size(), 1u);
}

TEST_F(TrapLogWriting, PathsThatClimbOutOfTheRootAreRefused)
{
    // The refused paths contain a "..", a "." or an empty part, or are absolute or start above the
    // root. Each reports one failure, five in all.
    for (const std::string path : {"trap/../../outside/m1/20261211.txt", "trap/./20261211.txt", "trap//20261211.txt",
                                   "/tmp/20261211.txt", "../20261211.txt"}) {
        EXPECT_FALSE(m_writer.append(path, kRecord)) << path;
    }
    m_writer.flush();
    EXPECT_EQ(m_failures.size(), 5u);
    // Not even the trap folder is created for a refused path.
    EXPECT_FALSE(m_dir.exists("trap"));
    EXPECT_FALSE(fs::exists(fs::path(m_dir.path()).parent_path() / "outside"));
}

TEST(TrapLogNames, ASenderWhoseMacTextIsNotAMacIsAnUnknownSender)
{
    std::tm date{};
    // tm_year counts from 1900 and tm_mon from 0, so 11 is December and the file is 20261211.txt.
    date.tm_year = 2026 - 1900;
    date.tm_mon = 11;
    date.tm_mday = 11;
    // Any text that is not a six-group MAC with colons goes only to the others file.
    for (const std::string mac : {"../../outside/m1", "00:11:22:33:44", "00:11:22:33:44:55/..", "", "..", "00-11-22-33-44-55"})
        EXPECT_EQ(trapLogFiles(mac, date), std::vector<std::string>{"trap/others/20261211.txt"}) << mac;
    // A valid MAC keeps its letter case, with dashes for colons. Its record goes to both the
    // device's file and the shared file.
    EXPECT_EQ(trapLogFiles(std::string("0A:1b:22:33:44:55"), date),
              (std::vector<std::string>{"trap/0A-1b-22-33-44-55/20261211.txt", "trap/20261211.txt"}));
}

// Sets the process's file creation mask for the life of the object.
class Umask final {
public:
    // umask returns the previous mask, which the destructor puts back.
    explicit Umask(mode_t mask) : m_previous(::umask(mask)) {}
    ~Umask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

TEST(TrapLogModes, NewFilesAre0600AndNewFolders0700WhateverTheUmask)
{
    // The masks range from none to all bits, and the modes below must come out the same for each.
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}, mode_t{0777}}) {
        test::TempDir dir;
        {
            const Umask umask(mask);
            // The callback is left empty.
            TrapLogWriter writer(dir.path(), {});
            EXPECT_TRUE(writer.append("trap/00-11-22-33-44-55/20261211.txt", kRecord));
            EXPECT_TRUE(writer.flush()) << std::oct << mask;
        }
        const auto modeOf = [&](const char* name) { return fs::status(dir.file(name)).permissions() & fs::perms::all; };
        EXPECT_EQ(modeOf("trap"), fs::perms::owner_all) << std::oct << mask;
        EXPECT_EQ(modeOf("trap/00-11-22-33-44-55"), fs::perms::owner_all) << std::oct << mask;
        EXPECT_EQ(modeOf("trap/00-11-22-33-44-55/20261211.txt"), fs::perms::owner_read | fs::perms::owner_write)
            << std::oct << mask;
        EXPECT_EQ(dir.read("trap/00-11-22-33-44-55/20261211.txt"), kRecord) << std::oct << mask;
    }
}

TEST_F(TrapLogWriting, AnExistingFileKeepsItsModeAndIsAppendedTo)
{
    m_dir.write("trap/others/20261211.txt", "earlier\r\n");
    // The existing file is 0640, which must survive the append.
    fs::permissions(m_dir.file("trap/others/20261211.txt"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(m_writer.append("trap/others/20261211.txt", kRecord));
    EXPECT_TRUE(m_writer.flush());
    EXPECT_EQ(m_dir.read("trap/others/20261211.txt"), "earlier\r\n" + kRecord);
    EXPECT_EQ(fs::status(m_dir.file("trap/others/20261211.txt")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Limits the size of files this process writes, so a write stops short as on a full disk.
class FileSizeLimit final {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        // With SIGXFSZ ignored, going past the limit makes the write fail instead of ending the
        // process.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        // Only the soft limit changes, so the saved hard limit allows it to be put back.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

TEST_F(TrapLogWriting, AShortWriteLeavesOnlyWholeRecordsAndIsReportedOncePerFile)
{
    // The limit holds three and a half records. Of five appends, three fit whole and the fourth
    // would be cut in half.
    const size_t limit = 3 * kRecord.size() + kRecord.size() / 2;
    {
        const FileSizeLimit fileSize(limit);
        for (int i = 0; i < 5; ++i)
            m_writer.append("trap/others/20261211.txt", kRecord);
        // flush reports the short write.
        EXPECT_FALSE(m_writer.flush());
        m_writer.append("trap/others/20261211.txt", kRecord);
        // A second failing flush of the same file adds no second report.
        EXPECT_FALSE(m_writer.flush());
        // The files are closed while the limit still holds.
        m_writer.closeAll();
    }
    std::string expected;
    for (int i = 0; i < 3; ++i)
        expected += kRecord;
    // The half record was cut away, leaving three whole records.
    EXPECT_EQ(m_dir.read("trap/others/20261211.txt"), expected);
    EXPECT_EQ(m_failures, (std::vector<std::pair<std::string, LogFailure>>{{"trap/others/20261211.txt", LogFailure::Write}}));
    EXPECT_TRUE(m_writer.hadFailure());

    // Once writing works again, a later failure is reported again.
    EXPECT_TRUE(m_writer.append("trap/others/20261211.txt", kRecord));
    EXPECT_TRUE(m_writer.flush());
    EXPECT_EQ(m_dir.read("trap/others/20261211.txt"), expected + kRecord);
}

TEST(TrapLogTail, ARecordCutShortIsFoundWhereverTheCutFell)
{
    const std::string two = kRecord + kRecord;
    // Every cut of the second record: the first stays, the second's start goes.
    for (size_t cut = 1; cut < kRecord.size(); ++cut)
        EXPECT_EQ(wholeRecordsLength(kRecord + kRecord.substr(0, cut)), kRecord.size()) << "cut after " << cut;
    struct Case {
        const char* name;
        std::string tail;
        size_t whole;
    };
    // Trailing text that is not a record start counts as whole. So do another writer's 18 bytes
    // and "garbage" after a record. A record start whose end is missing is dropped, even when it
    // is the only text. In the fourth case, the first kRecord.size() - 30 bytes end a record, and
    // the 25-byte start after them goes.
    const Case cases[] = {
        {"empty", "", 0},
        {"whole records", two, two.size()},
        {"only a record's start", kRecord.substr(0, 40), 0},
        {"another writer's lines", "Link down\nLink up\n", 18},
        {"a tail that starts inside a record", kRecord.substr(30) + kRecord.substr(0, 25), kRecord.size() - 30},
        {"not a record's start after the last one", kRecord + "garbage", kRecord.size() + 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wholeRecordsLength(c.tail), c.whole) << c.name << " (" << c.tail.size() << ")";
}

TEST_F(TrapLogWriting, ARecordLeftHalfWrittenIsCutBeforeTheNextIsAppended)
{
    // The file already ends in a record with only 50 of its bytes.
    m_dir.write("trap/others/20261211.txt", kRecord + kRecord.substr(0, 50));
    EXPECT_TRUE(m_writer.append("trap/others/20261211.txt", kRecord));
    EXPECT_TRUE(m_writer.flush());
    EXPECT_EQ(m_dir.read("trap/others/20261211.txt"), kRecord + kRecord);
}

TEST_F(TrapLogWriting, RecordsReachTheFileOnlyAtFlushOrWhenABatchIsFull)
{
    m_writer.append("trap/others/20261211.txt", kRecord);
    EXPECT_EQ(m_dir.read("trap/others/20261211.txt"), "");
    EXPECT_TRUE(m_writer.flush());
    EXPECT_EQ(m_dir.read("trap/others/20261211.txt"), kRecord);
    // A storm fills batches, which are written before the burst ends, whole records each.
    size_t appended = kRecord.size();
    // The loop appends until a batch fills and reaches the file without a flush. The 1 MiB
    // assertion stops the loop if that never happens.
    while (m_dir.read("trap/others/20261211.txt").size() == kRecord.size()) {
        m_writer.append("trap/others/20261211.txt", kRecord);
        appended += kRecord.size();
        ASSERT_LT(appended, 1024u * 1024u);
    }
    EXPECT_EQ(m_dir.read("trap/others/20261211.txt").size() % kRecord.size(), 0u);
    // closeAll writes what is still buffered, so every appended byte ends up in the file.
    m_writer.closeAll();
    EXPECT_EQ(m_dir.read("trap/others/20261211.txt").size(), appended);
}

}  // namespace
}  // namespace quenda
