/*
 * Checks the command-line front end of the quenda program without any device. It covers help and
 * version output, the form and exit status of usage errors, how --dir is taken or refused, the cap
 * on the device table when listing, the report when the product catalogue is absent or empty, and
 * each command's own help. Every case starts the program through runProgram and checks exit
 * status, standard output and standard error. Usage errors are expected to exit 2 with nothing on
 * standard output, while help and version exit 0.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cstdio>

#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace {

using quenda::test::ProgramResult;
using quenda::test::runProgram;

TEST(CliUsage, HelpAndUsageErrors)
{
    const ProgramResult help = runProgram("quenda", {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith("usage: quenda [--dir DIR] COMMAND")) << help.out.toStdString();

    struct Case {
        QStringList arguments;
        const char* message;
    };
    // The first long path is refused with a message naming the folder, so it begins with dddd. In
    // the second, a single 300-character name is refused by the system and its error text is
    // passed on. A FILE ending in a slash names no file and is refused like an empty one.
    const Case cases[] = {
        {{}, "no command given"},
        {{"frobnicate"}, "unknown command frobnicate"},
        {{"--verbose", "list"}, "unknown option --verbose"},
        {{"--dir"}, "--dir needs a folder"},
        // A path too long for the system is told, not thrown.
        {{"--dir", QString(5000, 'd'), "list"}, "cannot use the folder dddd"},
        {{"--dir", "/" + QString(300, 'd') + "/x", "list"}, ": File name too long"},
        // An empty file name would be a hidden ".CNF".
        {{"save", "dock", ""}, "save needs a FILE name"},
        {{"save", "dock", "folder/"}, "save needs a FILE name"},
        {{"load", "dock", ""}, "load needs a FILE name"},
    };
    for (const Case& c : cases) {
        const ProgramResult run = runProgram("quenda", c.arguments);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

// A usage error says what is wrong and gives the usage line it concerns, not the whole help.
TEST(CliUsage, AUsageErrorNamesTheFaultAndOneUsageLine)
{
    struct Case {
        QStringList arguments;
        const char* message;
        const char* usage;
    };
    // An empty ID before the equals sign is refused like a missing one, and with two IDs only the
    // faulty 5.1.256 is quoted.
    const Case cases[] = {
        {{}, "no command given", "usage: quenda [--dir DIR] COMMAND"},
        {{"frobnicate"}, "unknown command frobnicate", "usage: quenda [--dir DIR] COMMAND"},
        {{"set", "dev", "noequals"}, "not ID=VALUE: \"noequals\"", "usage: quenda [--dir DIR] set DEVICE ID=VALUE..."},
        {{"set", "dev", "=5"}, "not ID=VALUE: \"=5\"", "usage: quenda [--dir DIR] set DEVICE"},
        {{"set", "dev", "x.y=3"}, "dotted numbers such as 5.1.2: \"x.y\"", "usage: quenda [--dir DIR] set DEVICE"},
        {{"set", "dev", "5.1.2=9600", "5.1.256=1"}, "\"5.1.256\"", "usage: quenda [--dir DIR] set DEVICE"},
        {{"get", "dev", "--port=3"}, "--port needs --class", "usage: quenda [--dir DIR] get DEVICE"},
        {{"get", "dev", "--json=yes"}, "get takes one DEVICE", "usage: quenda [--dir DIR] get DEVICE"},
    };
    for (const Case& c : cases) {
        const ProgramResult run = runProgram("quenda", c.arguments);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        // Trimming drops the final newline, so exactly two lines must remain: the fault, then the
        // usage line of the command concerned.
        const QStringList lines = run.err.trimmed().split('\n');
        ASSERT_EQ(lines.size(), 2) << run.err.toStdString();
        EXPECT_TRUE(lines[1].startsWith(c.usage)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST(CliUsage, VersionAndOptionsWithAnEqualsSign)
{
    const ProgramResult version = runProgram("quenda", {"--version"});
    EXPECT_EQ(version.status, 0);
    // Three dot-separated numbers and a single trailing newline, with nothing else.
    EXPECT_TRUE(QRegularExpression("^quenda \\d+\\.\\d+\\.\\d+\n$").match(version.out).hasMatch())
        << version.out.toStdString();

    // The --dir=DIR form is taken as well as --dir DIR: a missing folder is usage error 2, and an
    // existing one lists its table.
    const ProgramResult missing = runProgram("quenda", {"--dir=/no/such/folder", "list"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.err.contains("no such folder /no/such/folder")) << missing.err.toStdString();
    const quenda::test::TempDir dir;
    dir.write("Registration.txt", "alpha 127.0.0.9 00:01:02:0a:0b:01 01 1.0 2 probe STATUS_CORRECT_ID\n");
    const ProgramResult listed = runProgram("quenda", {"--dir=" + QString::fromStdString(dir.path()), "list"});
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.startsWith("alpha\t127.0.0.9\t")) << listed.out.toStdString();
}

TEST(CliUsage, ListWarnsWhenTheDeviceListHeldMoreDevicesThanTheTableTakes)
{
    // Runs once at the cap of 700 and once 5 above it, to show that the warning comes only past
    // the cap.
    for (const int devices : {700, 705}) {
        const quenda::test::TempDir dir;
        std::string text;
        for (int i = 0; i < devices; ++i) {
            char line[96];
            std::snprintf(line, sizeof line, "d%d 127.0.%d.%d 00:01:02:0a:%02x:%02x 01 1.0 2 probe STATUS_EMPTY_ID\n", i,
                          i / 250, i % 250 + 1, i / 256, i % 256);
            text += line;
        }
        dir.write("Registration.txt", text);
        const ProgramResult listed = runProgram("quenda", {"--dir", QString::fromStdString(dir.path()), "list"});
        EXPECT_EQ(listed.status, 0) << devices;
        // Both runs print exactly 700 lines, so devices beyond the cap are not listed.
        EXPECT_EQ(listed.out.count('\n'), 700) << devices;
        EXPECT_EQ(listed.err.contains("more than 700 devices"), devices > 700) << listed.err.toStdString();
    }
}

TEST(CliUsage, GetInAFolderWithoutCatalogueCreatesNoFileAndNamesTheCause)
{
    const quenda::test::TempDir dir;
    dir.write("Registration.txt", "alpha 127.0.0.9 00:01:02:0a:0b:01 01 1.0 2 probe STATUS_CORRECT_ID\n");
    // The user and password are given on the command line so the run does not stop at a prompt.
    const QStringList get{"--dir", QString::fromStdString(dir.path()), "get", "alpha", "--user", "admin", "--password", "pw"};
    const ProgramResult missing = runProgram("quenda", get);
    EXPECT_EQ(missing.status, 1);
    EXPECT_FALSE(dir.exists("prodid.ini")) << "reading the catalogue must not create it";
    EXPECT_TRUE(missing.err.contains(QString::fromStdString("The product catalogue " + dir.file("prodid.ini") +
                                                            " is missing.")))
        << missing.err.toStdString();

    // An empty catalogue is a second, distinct error: the file exists but holds no product.
    dir.write("prodid.ini", "");
    const ProgramResult empty = runProgram("quenda", get);
    EXPECT_EQ(empty.status, 1);
    EXPECT_TRUE(empty.err.contains("prodid.ini holds no product.")) << empty.err.toStdString();
}

// Each command explains itself: its usage line and what it does, on stdout, exit 0, whatever
// else is on the command line.
TEST(CliUsage, EachCommandHasItsOwnHelp)
{
    struct Case {
        QStringList arguments;
        const char* usage;
    };
    // The load case names a folder that does not exist, yet help is still given.
    const Case cases[] = {
        {{"probe", "--help"}, "usage: quenda [--dir DIR] probe [--interface NAME]... [--add] [--json]\n\nbroadcast probe on every network interface, 5-s window;"},
        {{"quick", "-h"}, "usage: quenda [--dir DIR] quick IP [--add] [--json]\n\nprobe one address;"},
        {{"sweep", "--help"}, "usage: quenda [--dir DIR] sweep RANGE [--add] [--json]\n\nprobe every address of"},
        {{"list", "--help"}, "usage: quenda [--dir DIR] list [--json | --csv]\n\nthe device table:"},
        {{"get", "00:90:e8:00:00:01", "--help"},
         "usage: quenda [--dir DIR] get DEVICE [--class N [--port P]] [--user U] [--password-file FILE | --password P] "
         "[--json]\n\nread the device's"},
        {{"set", "--help"}, "usage: quenda [--dir DIR] set DEVICE ID=VALUE... [--user U] [--password-file FILE | --password P] [--yes] "
                            "[--reboot]\n\nchange parameters"},
        {{"reboot", "--help"}, "usage: quenda [--dir DIR] reboot DEVICE [--yes] [--wait]\n\nreboot the device"},
        {{"save", "--help"}, "usage: quenda [--dir DIR] save DEVICE FILE\n\nsave the device's configuration"},
        {{"--dir", "/nonexistent-folder", "load", "--help"},
         "usage: quenda [--dir DIR] load DEVICE FILE [--yes] [--reboot]  |  load FILE.CNF DEVICE... [--yes] "
         "[--reboot]\n\nload a .CNF file"},
        {{"diff", "--help"},
         "usage: quenda [--dir DIR] diff DEVICE (DEVICE2 | FILE.CNF) [--user U] [--password-file FILE | --password P] "
         "[--json]\n\ncompare the configurations of two devices"},
    };
    for (const Case& c : cases) {
        const ProgramResult run = runProgram("quenda", c.arguments);
        EXPECT_EQ(run.status, 0) << c.usage;
        EXPECT_TRUE(run.out.startsWith(c.usage)) << run.out.toStdString();
        // Three newlines: the usage line, a blank line and the description line.
        EXPECT_EQ(run.out.count('\n'), 3) << run.out.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
}

}  // namespace
