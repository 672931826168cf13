/*
 * Checks how quenda reports a file or working folder it cannot open, by running it as a user
 * without the needed permission. runAsAnotherUser picks that user. When the tests run as root, it
 * drops to user and group 65534 through setpriv, since root reads mode-000 files; otherwise it
 * runs the program as the current user. Each case builds a fresh folder open to others and makes
 * one file mode 000. It expects exit 1 with a message naming the file and the reason, then
 * restores the mode and checks that the content is unchanged.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace {

using quenda::test::ProgramResult;
using quenda::test::TempDir;

constexpr auto kDevices = "QX_100 10.0.0.9 00:01:02:0a:0b:0c 01 1.2 2 probe STATUS_EMPTY_ID\n"
                          "QX_200 10.0.0.10 00:01:02:0a:0b:0d 02 1.2 2 probe STATUS_EMPTY_ID\n"
                          "QX_400 10.0.0.11 00:01:02:0a:0b:0e 03 1.2 2 probe STATUS_EMPTY_ID\n";
constexpr auto kSettings = "Disable\r\ntavrin\r\n/usr/bin/telnet\r\n[IP]\r\n/usr/bin/ssh\r\n[IP]\r\nDisable\r\n4000\r\n30";

// Runs quenda as a user for whom a file of mode 000 is unreadable: "nobody" when the tests run
// as root (root reads such files), else the user running the tests. nullopt when neither works.
std::optional<ProgramResult> runAsAnotherUser(const QStringList& arguments)
{
    QString program = quenda::test::programPath("quenda");
    QStringList all = arguments;
    if (::geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        // Without setpriv root cannot be dropped, so the caller is told to skip.
        if (setpriv.isEmpty())
            return std::nullopt;
        all = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", program} + arguments;
        program = setpriv;
    }
    QProcess process;
    process.start(program, all);
    // Closing standard input makes any read of it end at once instead of waiting.
    process.closeWriteChannel();
    // A run that exceeds 30 seconds or ends abnormally yields a default-built ProgramResult
    // instead of the process's output.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return ProgramResult{};
    return ProgramResult{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                         QString::fromUtf8(process.readAllStandardError())};
}

// A working folder that the other user may enter and write in.
void openToOthers(const std::string& path)
{
    ASSERT_EQ(::chmod(path.c_str(), 0777), 0);
}

TEST(UnreadableFiles, AFileThatCannotBeReadIsNamedWithTheReasonAndKept)
{
    struct Case {
        const char* file;
        const char* content;
        QStringList arguments;
        const char* caption;
    };
    // The memo file name is the MAC of QX_100 with dashes for colons.
    const char* memo = "memo/00-01-02-0a-0b-0c_memo.dat";
    const Case cases[] = {
        {"Registration.txt", kDevices, {"list"}, "Error"},
        {"Registration.txt", kDevices, {"memo", "QX_100", "--set", "typed"}, "Error"},
        {"settings.txt", kSettings, {"settings"}, "Error"},
        {"settings.txt", kSettings, {"settings", "locating-port=4001"}, "Error"},
        {memo, "kept note", {"memo", "QX_100"}, "Memo"},
        {memo, "kept note", {"memo", "QX_100", "--set", "typed"}, "Memo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString() + " with " + c.file);
        TempDir dir;
        openToOthers(dir.path());
        dir.write("Registration.txt", kDevices);
        dir.write("settings.txt", kSettings);
        std::filesystem::create_directory(dir.file("memo"));
        openToOthers(dir.file("memo"));
        dir.write(c.file, c.content);
        // The other user must be able to read and write both main files, so that only the file
        // under test is unreadable.
        for (const char* name : {"Registration.txt", "settings.txt"})
            ASSERT_EQ(::chmod(dir.file(name).c_str(), 0666), 0);
        ASSERT_EQ(::chmod(dir.file(c.file).c_str(), 0), 0);

        const auto run = runAsAnotherUser(QStringList{"--dir", QString::fromStdString(dir.path())} + c.arguments);
        if (!run)
            GTEST_SKIP() << "no way to run as a user who cannot read a file of mode 000";
        EXPECT_EQ(run->status, 1) << run->err.toStdString();
        const std::string told = std::string("[") + c.caption + "] Cannot read " + dir.file(c.file) +
                                 ": Permission denied. The file is left as it is.\n";
        EXPECT_TRUE(run->err.startsWith(QString::fromStdString(told))) << run->err.toStdString();
        // Giving the mode back to the owner lets the test read the file and confirm it was not
        // rewritten.
        ASSERT_EQ(::chmod(dir.file(c.file).c_str(), 0600), 0);
        EXPECT_EQ(dir.read(c.file), c.content);
    }
}

TEST(UnreadableFiles, AWorkingFolderThatCannotBeEnteredIsBadUsage)
{
    TempDir dir;
    openToOthers(dir.path());
    std::filesystem::create_directories(dir.file("locked/work"));
    // Root's folder that others may not enter; for a user who is not root, a folder of mode 000.
    ASSERT_EQ(::chmod(dir.file("locked").c_str(), ::geteuid() == 0 ? 0700 : 0), 0);
    const auto run = runAsAnotherUser({"--dir", QString::fromStdString(dir.file("locked/work")), "list"});
    // The folder's mode is given back before any skip or failing check, so it is not left locked.
    ASSERT_EQ(::chmod(dir.file("locked").c_str(), 0700), 0);
    if (!run)
        GTEST_SKIP() << "no way to run as a user who cannot enter the folder";
    EXPECT_EQ(run->status, 2);
    EXPECT_TRUE(run->err.startsWith(QString::fromStdString("quenda: cannot use the folder " + dir.file("locked/work") +
                                                           ": Permission denied\n")))
        << run->err.toStdString();
}

}  // namespace
