#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli_app.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

struct Result {
    int status;
    std::string out;
    std::string err;
};

Result run(const std::vector<std::string>& arguments)
{
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
    const int status = runCli(arguments, out, err, in, false);
    return {status, out.str(), err.str()};
}

TEST(ListCommand, PrintsTheDeviceTableAsTabSeparatedColumns)
{
    test::TempDir dir;
    const std::string file = "dev_1 10.0.0.9 00:01:02:0a:0b:0c 01 1.2 2 probe STATUS_CORRECT_ID\n"
                             "other 10.0.0.10\n00:01:02:0a:0b:0d 04 3.1 1 Quick STATUS_EMPTY_ID\n";
    dir.write("Registration.txt", file);
    const Result result = run({"--dir", dir.path(), "list"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "dev_1\t10.0.0.9\t00:01:02:0a:0b:0c\t01\t1.2\t2\t4\tprobe\tSTATUS_CORRECT_ID\n"
                          "other\t10.0.0.10\t00:01:02:0a:0b:0d\t04\t3.1\t1\t\tQuick\tSTATUS_EMPTY_ID\n");
    EXPECT_EQ(result.err, "");
    // Nothing changed, so the file is left as it was.
    EXPECT_EQ(dir.read("Registration.txt"), file);
}

TEST(ListCommand, AnEmptyTablePrintsNothing)
{
    test::TempDir dir;
    const Result result = run({"--dir", dir.path(), "list"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(dir.exists("Registration.txt"));
}

TEST(ListCommand, TakesNoArguments)
{
    test::TempDir dir;
    const Result result = run({"--dir", dir.path(), "list", "extra"});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("usage: quenda [--dir DIR] list"), std::string::npos);
}

}  // namespace
}  // namespace quenda
