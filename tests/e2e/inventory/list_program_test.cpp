/*
 * Runs the quenda program from the build folder on a Registration.txt written into a temporary
 * folder and checks what `list` prints. runQuenda starts the program with its input closed and
 * gathers its exit status and both outputs. parseCsv reads --csv output back into fields, so
 * quoting is compared by value rather than by text. The tests cover the tab-separated lines, the
 * cap of 700 devices, the CSV header and quoting, and usage errors with status 2.
 */
#include <gtest/gtest.h>

#include <QProcess>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace quenda {
namespace {

// Stays -1 when the program does not finish within 30 seconds.
struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};

ProgramRun runQuenda(const QStringList& arguments)
{
    QProcess process;
    process.start(qEnvironmentVariable("QUENDA_BUILD_DIR") + "/src/cli/quenda", arguments);
    // Closing the input lets a read of standard input end at once instead of waiting.
    process.closeWriteChannel();
    ProgramRun run;
    if (!process.waitForFinished(30000))
        return run;
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TEST(QuendaList, PrintsOneTabSeparatedLinePerDevice)
{
    test::TempDir dir;
    dir.write("Registration.txt", "QX_100 10.0.0.9 00:01:02:0a:0b:0c 01 1.2 2 probe STATUS_CORRECT_ID\n"
                                  "QX_400 10.0.0.10 00:01:02:0a:0b:0d 51 3.1 2 Quick STATUS_EMPTY_ID\n");
    const ProgramRun run = runQuenda({"--dir", QString::fromStdString(dir.path()), "list"});
    EXPECT_EQ(run.status, 0);
    // The seventh column is not in the file: product 01 gives 4, and product 51 leaves it empty.
    EXPECT_EQ(run.out, "QX_100\t10.0.0.9\t00:01:02:0a:0b:0c\t01\t1.2\t2\t4\tprobe\tSTATUS_CORRECT_ID\n"
                       "QX_400\t10.0.0.10\t00:01:02:0a:0b:0d\t51\t3.1\t2\t\tQuick\tSTATUS_EMPTY_ID\n");
    EXPECT_EQ(run.err, "");
}

TEST(QuendaList, ShowsAtMost700DevicesAndLeavesTheFileAsItWas)
{
    test::TempDir dir;
    std::string file;
    // 703 lines whose MACs repeat every ten. The first 700 are listed in file order even though
    // only ten MACs differ; the last is d699, where 699 % 10 = 9 gives 00:00:00:00:09:00.
    for (int i = 0; i < 703; ++i)
        file += "d" + std::to_string(i) + " 10.0.0.1 00:00:00:00:0" + std::to_string(i % 10) + ":00 02 1.0 2 probe "
                "STATUS_EMPTY_ID\n";
    dir.write("Registration.txt", file);
    const ProgramRun run = runQuenda({"--dir", QString::fromStdString(dir.path()), "list"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.count('\n'), 700);
    EXPECT_TRUE(run.out.endsWith("d699\t10.0.0.1\t00:00:00:00:09:00\t02\t1.0\t2\t2\tprobe\tSTATUS_EMPTY_ID\n"));
    // Listing must not rewrite or trim the file, which still holds all 703 lines.
    EXPECT_EQ(dir.read("Registration.txt"), file);
}

// RFC 4180 read back: fields separated by commas, records by CRLF; a field in double quotes
// may hold commas, line breaks and doubled quotes.
std::vector<std::vector<std::string>> parseCsv(const std::string& text)
{
    // A quote opens a quoted field only at the field's start. Inside a quoted field, a doubled
    // quote gives one quote and a lone quote closes the field. A record ends only at CRLF, so a
    // bare LF stays in the field.
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && field.empty()) {
            quoted = true;
        } else if (c == ',') {
            record.push_back(std::move(field));
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            record.push_back(std::move(field));
            field.clear();
            records.push_back(std::move(record));
            record.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // The text must end at a record boundary; anything left over fails the test.
    EXPECT_FALSE(quoted) << "unterminated quoted field";
    EXPECT_TRUE(record.empty() && field.empty()) << "the last record lacks its CRLF";
    return records;
}

TEST(QuendaList, CsvHasAHeaderAndQuotesANameWithACommaAndAQuote)
{
    test::TempDir dir;
    // The name holds a comma and quotes. Reading it back unchanged shows that the export quoted
    // the field and doubled its quotes.
    dir.write("Registration.txt", "Rack,\"7\" 10.0.0.9 00:01:02:0a:0b:0c 01 1.2 2 probe STATUS_CORRECT_ID\n"
                                  "plain 10.0.0.10 00:01:02:0a:0b:0d 51 3.1 2 Quick STATUS_EMPTY_ID\n");
    const ProgramRun run = runQuenda({"--dir", QString::fromStdString(dir.path()), "list", "--csv"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const auto records = parseCsv(run.out.toStdString());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], (std::vector<std::string>{"name", "ip", "mac", "productId", "firmware", "protocolVersion",
                                                    "portCount", "searchType", "status", "interface"}));
    EXPECT_EQ(records[1], (std::vector<std::string>{"Rack,\"7\"", "10.0.0.9", "00:01:02:0a:0b:0c", "01", "1.2", "2",
                                                    "4", "probe", "STATUS_CORRECT_ID", ""}));
    EXPECT_EQ(records[2], (std::vector<std::string>{"plain", "10.0.0.10", "00:01:02:0a:0b:0d", "51", "3.1", "2", "",
                                                    "Quick", "STATUS_EMPTY_ID", ""}));

    // --csv and --json together are a usage error that prints nothing to standard output.
    const ProgramRun both = runQuenda({"--dir", QString::fromStdString(dir.path()), "list", "--csv", "--json"});
    EXPECT_EQ(both.status, 2);
    EXPECT_TRUE(both.out.isEmpty());
}

TEST(QuendaList, ExtraArgumentsAreBadUsage)
{
    test::TempDir dir;
    // Any argument after list, here "all", is refused.
    const ProgramRun run = runQuenda({"--dir", QString::fromStdString(dir.path()), "list", "all"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.isEmpty());
}

}  // namespace
}  // namespace quenda
