/*
 * Checks the quenda trap-log command, which picks one daily trap file by device and date and then
 * prints it without carriage returns, searches it record by record, lists its dates or deletes it.
 * A fixture registers one device and writes daily files in three places: the top of the trap
 * folder, that device's folder named by its MAC with dashes, and the others folder. All of them
 * are built from two CRLF record texts. Each test runs the program on that folder through the
 * fixture's helper and compares the exit status, standard output and standard error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

// Each record begins with a line holding a single space and ends with its Time line, so a daily
// file is just records placed end to end.
const std::string kDeviceRecord = " \r\n[ Trap-V2 ]\r\nIP : 127.0.0.1\r\nTrapOID : Link Down\r\nTime : Sat Dec 12 10:00:00 2026 \r\n";
const std::string kOtherRecord = " \r\n[ Trap-V1 ]\r\nIP : 127.0.0.9\r\nTrapOID : Cold Start\r\nTime : Sat Dec 12 11:00:00 2026 \r\n";

class TrapLogProgram : public ::testing::Test {
protected:
    TrapLogProgram()
    {
        m_dir.write("Registration.txt", "lab 127.0.0.1 00:90:e8:00:00:01 07 1.2 1 Quick STATUS_EMPTY_ID\n");
        m_dir.write("trap/20261212.txt", kDeviceRecord + kDeviceRecord);
        m_dir.write("trap/00-90-e8-00-00-01/20261212.txt", kDeviceRecord + kDeviceRecord);
        // The others file for this date has the other record first and the device record second,
        // so both order and search results can be told apart.
        m_dir.write("trap/others/20261212.txt", kOtherRecord + kDeviceRecord);
        m_dir.write("trap/others/20261201.txt", kOtherRecord);
    }

    test::ProgramResult quenda(QStringList arguments)
    {
        // "trap-log" always comes right after the folder, ahead of the test's own arguments.
        return test::runProgram("quenda", QStringList{"--dir", QString::fromStdString(m_dir.path()), "trap-log"} + arguments);
    }

    test::TempDir m_dir;
};

TEST_F(TrapLogProgram, PrintsTheDailyFileOfEachChoice)
{
    const std::string device = " \n[ Trap-V2 ]\nIP : 127.0.0.1\nTrapOID : Link Down\nTime : Sat Dec 12 10:00:00 2026 \n";
    const std::string other = " \n[ Trap-V1 ]\nIP : 127.0.0.9\nTrapOID : Cold Start\nTime : Sat Dec 12 11:00:00 2026 \n";
    // The top-level file and the device's folder hold the same two records for this date. So every
    // way of choosing, including no choice, "all" and an uppercase MAC, must print that same text
    // without CRs.
    for (const QStringList& which : {QStringList{}, QStringList{"all"}, QStringList{"lab"}, QStringList{"00:90:E8:00:00:01"},
                                     QStringList{"127.0.0.1"}}) {
        const test::ProgramResult result = quenda(which + QStringList{"--date", "2026-12-12"});
        EXPECT_EQ(result.status, 0) << which.join(' ').toStdString() << result.err.toStdString();
        EXPECT_EQ(result.out.toStdString(), device + device) << which.join(' ').toStdString();
    }
    const test::ProgramResult others = quenda({"others", "--date", "2026-12-12"});
    EXPECT_EQ(others.out.toStdString(), other + device);
    // A date with no file gives status 1 and nothing on either stream.
    const test::ProgramResult missing = quenda({"others", "--date", "2026-12-13"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "");
}

TEST_F(TrapLogProgram, DatesFindAndUnknownDevices)
{
    // Dates come from the file names and are listed oldest first in YYYY-MM-DD form. Without a
    // choice, only the top-level folder's single date appears.
    EXPECT_EQ(quenda({"others", "--dates"}).out, "2026-12-01\n2026-12-12\n");
    EXPECT_EQ(quenda({"--dates"}).out, "2026-12-12\n");
    // Only the record that holds the text is printed, in full, even though it shares the file with
    // another record.
    const test::ProgramResult found = quenda({"others", "--date", "2026-12-12", "--find", "Cold"});
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.out, " \n[ Trap-V1 ]\nIP : 127.0.0.9\nTrapOID : Cold Start\nTime : Sat Dec 12 11:00:00 2026 \n");
    const test::ProgramResult notFound = quenda({"others", "--date", "2026-12-12", "--find", "Warm"});
    EXPECT_EQ(notFound.status, 1);
    EXPECT_EQ(notFound.err, "[Quenda Manager] Search string not found!\n");
    const test::ProgramResult unknown = quenda({"ghost", "--date", "2026-12-12"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err, "[] The device ghost is not in the device table.\n");
    // A date in any form other than YYYY-MM-DD is a usage error.
    EXPECT_EQ(quenda({"--date", "12/12/2026"}).status, 2);
}

TEST_F(TrapLogProgram, DeleteAsksAndYesRemovesTheFile)
{
    const test::ProgramResult kept = quenda({"others", "--date", "2026-12-12", "--delete"});
    EXPECT_EQ(kept.status, 1);
    // rfind at position 0 checks that standard error starts with the prompt. Without --yes the run
    // exits 1 and the file stays.
    EXPECT_EQ(kept.err.toStdString().rfind("[Quenda Manager] Current trap-file delete!\r\nAre you sure?", 0), 0u)
        << kept.err.toStdString();
    EXPECT_TRUE(m_dir.exists("trap/others/20261212.txt"));
    const test::ProgramResult removed = quenda({"others", "--date", "2026-12-12", "--delete", "--yes"});
    EXPECT_EQ(removed.status, 0) << removed.err.toStdString();
    EXPECT_FALSE(m_dir.exists("trap/others/20261212.txt"));
    // Only the chosen date's file is removed.
    EXPECT_TRUE(m_dir.exists("trap/others/20261201.txt"));
}

TEST_F(TrapLogProgram, ATextAcrossTwoRecordsIsNotFoundInAnyRecord)
{
    // The first text exists in the file only across the join of the two records, where one
    // record's final CRLF meets the next record's space line. A search made inside each record
    // therefore misses it.
    for (const QString& searched : {QString("\r\n \r"), QString("2026 \r\n \r\n[ Trap-V1")}) {
        const test::ProgramResult result = quenda({"others", "--date", "2026-12-12", "--find", searched});
        EXPECT_EQ(result.status, 1) << searched.toStdString();
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "[Quenda Manager] Search string not found!\n");
    }
    // An empty search text has its own message and still exits 1.
    const test::ProgramResult empty = quenda({"others", "--date", "2026-12-12", "--find", ""});
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.err, "[Quenda Manager] No Search string!\n");
}

TEST_F(TrapLogProgram, ADailyFileThatIsALinkOrAFifoIsShownAsMissing)
{
    m_dir.write("secret.txt", kOtherRecord);
    // The link points at a readable file outside the trap folder, and a fifo takes the following
    // date.
    std::filesystem::create_symlink(m_dir.file("secret.txt"), m_dir.file("trap/others/20261213.txt"));
    ASSERT_EQ(::mkfifo(m_dir.file("trap/others/20261214.txt").c_str(), 0600), 0);
    for (const QString& date : {QString("2026-12-13"), QString("2026-12-14")}) {
        // Printing, searching and a confirmed delete must each fail with status 1 and print
        // nothing for both dates.
        for (const QStringList& extra : {QStringList{}, QStringList{"--find", "Cold"}, QStringList{"--delete", "--yes"}}) {
            const test::ProgramResult result = quenda(QStringList{"others", "--date", date} + extra);
            EXPECT_EQ(result.status, 1) << date.toStdString() << extra.join(' ').toStdString();
            EXPECT_EQ(result.out, "") << date.toStdString() << extra.join(' ').toStdString();
        }
    }
    // The confirmed delete left the link in place, and the file it points to is unchanged.
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir.file("trap/others/20261213.txt")));
    EXPECT_EQ(m_dir.read("secret.txt"), kOtherRecord);
}

TEST_F(TrapLogProgram, ALargeFileIsPrintedWhole)
{
    std::string file;
    // Even i takes kOtherRecord and odd i takes kDeviceRecord, so the file holds 15000 of each.
    for (int i = 0; i < 30000; ++i)
        file += i % 2 ? kDeviceRecord : kOtherRecord;
    m_dir.write("trap/others/20261215.txt", file);
    const test::ProgramResult all = quenda({"others", "--date", "2026-12-15"});
    EXPECT_EQ(all.status, 0);
    // Dropping the final CRLF, removing every CR and adding back one LF gives the file text with
    // only its CRs removed, which the whole print must equal.
    std::string expected = file.substr(0, file.size() - 2);
    std::erase(expected, '\r');
    EXPECT_EQ(all.out.toStdString(), expected + "\n");
    const test::ProgramResult found = quenda({"others", "--date", "2026-12-15", "--find", "Cold"});
    EXPECT_EQ(found.status, 0);
    // The search returns all 15000 Cold Start records and none of the Link Down records.
    EXPECT_EQ(found.out.count("Cold Start"), 15000);
    EXPECT_EQ(found.out.count("Link Down"), 0);
}

}  // namespace
}  // namespace quenda
