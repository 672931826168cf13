#include <gtest/gtest.h>

#include "support/program_runner.h"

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

// Each command explains itself: its usage line and what it does, on stdout, exit 0, whatever
// else is on the command line.
TEST(CliUsage, EachCommandHasItsOwnHelp)
{
    struct Case {
        QStringList arguments;
        const char* usage;
    };
    const Case cases[] = {
        {{"probe", "--help"}, "usage: quenda [--dir DIR] probe [--add] [--json]\n\nbroadcast probe, 5-s window;"},
        {{"quick", "-h"}, "usage: quenda [--dir DIR] quick IP [--add] [--json]\n\nprobe one address;"},
        {{"sweep", "--help"}, "usage: quenda [--dir DIR] sweep RANGE [--add] [--json]\n\nprobe every address of"},
        {{"list", "--help"}, "usage: quenda [--dir DIR] list [--json | --csv]\n\nthe device table:"},
        {{"get", "00:90:e8:00:00:01", "--help"},
         "usage: quenda [--dir DIR] get DEVICE [--class N [--port P]] [--user U] [--password-file FILE | --password P] "
         "[--json]\n\nread the device's"},
        {{"set", "--help"}, "usage: quenda [--dir DIR] set DEVICE ID=VALUE... [--user U] [--password-file FILE | --password P] [--yes] "
                            "[--reboot]\n\nchange parameters"},
        {{"reboot", "--help"}, "usage: quenda [--dir DIR] reboot DEVICE [--yes]\n\nreboot the device"},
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
        EXPECT_EQ(run.out.count('\n'), 3) << run.out.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
}

}  // namespace
