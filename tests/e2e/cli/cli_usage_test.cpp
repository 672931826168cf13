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
    };
    for (const Case& c : cases) {
        const ProgramResult run = runProgram("quenda", c.arguments);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

}  // namespace
