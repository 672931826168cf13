/*
 * Runs the memo command against a one-device table written by hand, with no fleet. A note is
 * stored in the memo folder under the device's MAC with colons turned to hyphens, with CRLF line
 * ends, and printed back with LF. The device can be named by table name, address or MAC in either
 * case. Failures cover an unknown device, a memo folder that cannot be created and a missing
 * argument.
 */
#include <gtest/gtest.h>

#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace {

using quenda::test::ProgramResult;
using quenda::test::runProgram;
using quenda::test::TempDir;

class QuendaMemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir.write("Registration.txt", "QX_100 10.0.0.9 00:01:02:0A:0B:0C 01 1.2 2 probe STATUS_EMPTY_ID\n");
    }

    // Puts "--dir" and the temp directory before the arguments, and passes input to the program's
    // standard input.
    ProgramResult quenda(QStringList arguments, const QByteArray& input = {})
    {
        arguments.prepend(QString::fromStdString(m_dir.path()));
        arguments.prepend("--dir");
        return runProgram("quenda", arguments, input);
    }

    TempDir m_dir;
};

TEST_F(QuendaMemo, StoresAndPrintsANoteUnderTheListedMac)
{
    const ProgramResult set = quenda({"memo", "QX_100", "--set", "first\nsecond\nthird"});
    EXPECT_EQ(set.status, 0) << set.err.toStdString();
    EXPECT_EQ(set.out, "");
    // The three lines are joined with CRLF, with no line end added after the last.
    EXPECT_EQ(m_dir.read("memo/00-01-02-0A-0B-0C_memo.dat"), "first\r\nsecond\r\nthird");

    // Name, address and a lower-case MAC all find the same table entry.
    for (const char* device : {"QX_100", "10.0.0.9", "00:01:02:0a:0b:0c"}) {
        const ProgramResult print = quenda({"memo", device});
        EXPECT_EQ(print.status, 0) << device;
        EXPECT_EQ(print.out, "first\nsecond\nthird\n") << device;
    }
    // The table is not rewritten by reading or writing a memo.
    EXPECT_EQ(m_dir.read("Registration.txt"), "QX_100 10.0.0.9 00:01:02:0A:0B:0C 01 1.2 2 probe STATUS_EMPTY_ID\n");
}

TEST_F(QuendaMemo, DashReadsTheNoteFromStandardInput)
{
    // Mixed CRLF and LF input is stored with CRLF on every line, the final line end included.
    const ProgramResult set = quenda({"memo", "QX_100", "--set", "-"}, "from\r\nstdin\n");
    EXPECT_EQ(set.status, 0);
    EXPECT_EQ(m_dir.read("memo/00-01-02-0A-0B-0C_memo.dat"), "from\r\nstdin\r\n");
    EXPECT_EQ(quenda({"memo", "QX_100"}).out, "from\nstdin\n");
}

TEST_F(QuendaMemo, DeviceWithoutANotePrintsNothing)
{
    const ProgramResult print = quenda({"memo", "QX_100"});
    EXPECT_EQ(print.status, 0);
    EXPECT_EQ(print.out, "");
    // Printing a missing note creates no memo folder.
    EXPECT_FALSE(m_dir.exists("memo"));
}

TEST_F(QuendaMemo, FailuresAreSaid)
{
    const ProgramResult unknown = quenda({"memo", "QX_999"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err, "[Error] No device QX_999 in the device table\n");

    // A plain file named memo takes the folder's place, so the write fails and the error gives the
    // full path followed by the reason.
    m_dir.write("memo", "a file where the folder should be");
    const ProgramResult unwritable = quenda({"memo", "QX_100", "--set", "text"});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_TRUE(unwritable.err.startsWith("[Memo] Cannot write the memo " + QString::fromStdString(m_dir.path()) +
                                          "/memo/00-01-02-0A-0B-0C_memo.dat: "))
        << unwritable.err.toStdString();

    const ProgramResult usage = quenda({"memo"});
    EXPECT_EQ(usage.status, 2);
    // A missing DEVICE is a usage error, exit status 2.
    EXPECT_TRUE(usage.err.contains("memo takes one DEVICE"));
}

}  // namespace
