/*
 * Runs the command-line program in process through runCli with string streams and checks the list
 * command. It covers tab-separated output, moving bad lines to a rejected file, refusing files
 * that are not regular, escaping control bytes only for a terminal, and the usage error. The
 * TerminalText tests call escapeForTerminal and TerminalStream directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <sys/stat.h>

#include "cli/cli_app.h"
#include "cli/terminal_text.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

struct Result {
    int status;
    std::string out;
    std::string err;
};

// The same onTerminal value goes to both trailing flags of runCli, so a run is on a terminal for
// both or for neither.
Result run(const std::vector<std::string>& arguments, bool onTerminal = false)
{
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
    const int status = runCli(arguments, out, err, in, false, onTerminal, onTerminal);
    return {status, out.str(), err.str()};
}

TEST(ListCommand, PrintsTheDeviceTableAsTabSeparatedColumns)
{
    test::TempDir dir;
    // The file is read as whitespace-separated words, so the second device, spread over two lines,
    // is still one device. The seventh output column comes from the product id, not the file: 01
    // gives 4 and 04 gives nothing.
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
    // With no devices nothing is written, not even an empty file.
    EXPECT_FALSE(dir.exists("Registration.txt"));
}

TEST(ListCommand, LinesWithoutAWholeDeviceMoveToTheRejectedFile)
{
    test::TempDir dir;
    // The name my box holds a space, so its line splits into nine words and is rejected.
    dir.write("Registration.txt", "a 10.0.0.1 00:01:02:0a:0b:01 01 1.2 2 probe STATUS_EMPTY_ID\n"
                                  "my box 10.0.0.2 00:01:02:0a:0b:02 01 1.2 2 probe STATUS_EMPTY_ID\n"
                                  "c 10.0.0.3 00:01:02:0a:0b:03 02 1.2 2 probe STATUS_EMPTY_ID\n");
    ASSERT_EQ(::chmod(dir.file("Registration.txt").c_str(), 0600), 0);
    // The rejected file is appended to and keeps what it held before.
    dir.write("Registration.rejected.txt", "earlier\n");
    const Result result = run({"--dir", dir.path(), "list"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "a\t10.0.0.1\t00:01:02:0a:0b:01\t01\t1.2\t2\t4\tprobe\tSTATUS_EMPTY_ID\n"
                          "c\t10.0.0.3\t00:01:02:0a:0b:03\t02\t1.2\t2\t2\tprobe\tSTATUS_EMPTY_ID\n");
    EXPECT_EQ(result.err, "[Warning] Registration.txt: line 2 does not hold a device of eight fields and was left out "
                          "of the device list; kept in Registration.rejected.txt.\n");
    EXPECT_EQ(dir.read("Registration.rejected.txt"),
              "earlier\nmy box 10.0.0.2 00:01:02:0a:0b:02 01 1.2 2 probe STATUS_EMPTY_ID\n");
    EXPECT_EQ(dir.read("Registration.txt"), "a 10.0.0.1 00:01:02:0a:0b:01 01 1.2 2 probe STATUS_EMPTY_ID\n"
                                            "c 10.0.0.3 00:01:02:0a:0b:03 02 1.2 2 probe STATUS_EMPTY_ID\n");
    // The rewritten Registration.txt keeps the 0600 mode set before the run.
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("Registration.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Read again, nothing more is rejected.
    EXPECT_EQ(run({"--dir", dir.path(), "list"}).err, "");
}

TEST(ListCommand, AFolderOrFifoInThePlaceOfTheFileFails)
{
    test::TempDir folderDir;
    std::filesystem::create_directory(folderDir.file("Registration.txt"));
    test::TempDir fifoDir;
    ASSERT_EQ(::mkfifo(fifoDir.file("Registration.txt").c_str(), 0600), 0);
    for (const test::TempDir* dir : {&folderDir, &fifoDir}) {
        const Result result = run({"--dir", dir->path(), "list"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        // A folder and a FIFO give the same error and exit status 1, and the FIFO is still in
        // place afterwards.
        EXPECT_EQ(result.err, "[Error] Registration.txt is not a regular file (a folder, FIFO or device is in its "
                              "place); it is left alone.\n");
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifoDir.file("Registration.txt")));
}

TEST(TerminalText, ControlCharactersAreShownEscaped)
{
    struct Case {
        std::string text;
        std::string shown;
    };
    // Tab and newline are kept and other control bytes are shown as a backslash, x and two hex
    // digits. UTF-8 letters are kept, and a lone \xc2 at the end is left as it is.
    const Case cases[] = {
        {"plain\ttab\n", "plain\ttab\n"},
        {"\x1b]0;owned\x07name", "\\x1b]0;owned\\x07name"},
        {"cr\rback\bdel\x7f", "cr\\x0dback\\x08del\\x7f"},
        {"csi \xc2\x9b" "2J", "csi \\xc2\\x9b2J"},
        {"caf\xc3\xa9 \xc2\xb0" "C", "caf\xc3\xa9 \xc2\xb0" "C"},  // UTF-8 letters stay as they are
        {"end \xc2", "end \xc2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(escapeForTerminal(c.text), c.shown) << c.shown;
}

TEST(ListCommand, NamesFromTheFileAreEscapedOnATerminalOnly)
{
    test::TempDir dir;
    const std::string file = "evil\x1b[2J\x1b]0;x\x07 10.0.0.9 00:01:02:0a:0b:0c 01 1.2 2 probe STATUS_EMPTY_ID\n";
    dir.write("Registration.txt", file);
    // Only the terminal run escapes the name; piped output and the file keep the raw bytes.
    EXPECT_EQ(run({"--dir", dir.path(), "list"}, true).out,
              "evil\\x1b[2J\\x1b]0;x\\x07\t10.0.0.9\t00:01:02:0a:0b:0c\t01\t1.2\t2\t4\tprobe\tSTATUS_EMPTY_ID\n");
    EXPECT_EQ(run({"--dir", dir.path(), "list"}, false).out,
              "evil\x1b[2J\x1b]0;x\x07\t10.0.0.9\t00:01:02:0a:0b:0c\t01\t1.2\t2\t4\tprobe\tSTATUS_EMPTY_ID\n");
    EXPECT_EQ(dir.read("Registration.txt"), file);
}

TEST(TerminalText, AStreamEscapesOnlyForATerminalAndAcrossWrites)
{
    std::ostringstream terminal;
    std::ostringstream pipe;
    {
        TerminalStream toTerminal(terminal, true);
        TerminalStream toPipe(pipe, false);
        for (TerminalStream* stream : {&toTerminal, &toPipe}) {
            // A byte cut off by the flush is joined with the next write before escaping, so the
            // terminal output equals escaping the whole text at once.
            stream->stream() << "a\xc2" << std::flush;
            stream->stream() << '\x9b' << "b\x1b" << 'c';
        }
    }
    EXPECT_EQ(terminal.str(), "a\\xc2\\x9b" "b\\x1b" "c");
    EXPECT_EQ(pipe.str(), "a\xc2\x9b" "b\x1b" "c");
}

TEST(ListCommand, TakesNoArguments)
{
    test::TempDir dir;
    const Result result = run({"--dir", dir.path(), "list", "extra"});
    // An extra argument is a usage error: exit status 2, with the usage line on the error stream.
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("usage: quenda [--dir DIR] list"), std::string::npos);
}

}  // namespace
}  // namespace quenda
