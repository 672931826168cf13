/*
 * Checks how trap log text is read and printed. TrapLogStream reads a regular file in chunks of a
 * chosen size, and PrintedLogText takes pieces of any size and hands the printable text to a
 * callback. That text has its carriage returns removed, loses the file's last two bytes and,
 * unless nothing is left, ends in one LF. copyRecordsContaining passes on only the records that
 * contain a text. The small helpers compute the expected output from the whole file at once. Each
 * test compares against them over every split and several chunk sizes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "support/temp_dir.h"
#include "traps/trap_log_stream.h"

namespace quenda {
namespace {

const std::string kRecordA = " \r\n[ Trap-V2 ]\r\nIP : 127.0.0.1\r\nTrapOID : Link Down\r\nTime : Sat Dec 12 10:00:00 2026 \r\n";
const std::string kRecordB = " \r\n[ Trap-V1 ]\r\nIP : 127.0.0.9\r\nTrapOID : Cold Start\r\nTime : Sat Dec 12 11:00:00 2026 \r\n";

// std::erase removes every CR in place.
std::string withoutCr(std::string text)
{
    std::erase(text, '\r');
    return text;
}

// The text printed for a whole file, computed in one piece: without its last two bytes,
// CRs removed, one LF added; nothing at all when that leaves nothing.
std::string printedWhole(const std::string& file)
{
    // Two bytes or fewer print nothing; for example "\r\n" gives "".
    if (file.size() <= 2)
        return "";
    // For example, "a\r\n" keeps "a", which gains one LF to give "a\n".
    return withoutCr(file.substr(0, file.size() - 2)) + "\n";
}

// The records of a whole file containing the text, found in one piece.
std::string recordsWhole(const std::string& file, const std::string& searched)
{
    // Records start at each " \r\n[ Trap-" marker. Text before the first marker, or after a
    // record's end up to the next marker, is part of the record around it. So "garbage" selects
    // the third record, kRecordA followed by "garbage".
    std::string found;
    size_t start = 0;
    while (start < file.size()) {
        // Searching from start + 1 skips the marker that opens the current record.
        size_t next = file.find(" \r\n[ Trap-", start + 1);
        if (next == std::string::npos)
            next = file.size();
        const std::string record = file.substr(start, next - start);
        if (record.find(searched) != std::string::npos)
            found += record;
        start = next;
    }
    return found;
}

TEST(CopyWithoutCarriageReturns, EveryPlaceOfACrInAndAroundAWord)
{
    // Texts up to three words long with CRs at every place and in runs, bytes next to CR's
    // value among the others.
    for (size_t length = 0; length <= 24; ++length) {
        for (size_t mask = 0; mask < 64; ++mask) {
            std::string text(length, 'x');
            for (size_t i = 0; i < length; ++i) {
                // Bit i % 6 of mask chooses a CR, and the extra test spares some of those places
                // so runs vary in length. Every fifth other byte becomes 0x8d or 0x0c, which
                // differ from CR's value by one bit and must be kept.
                if ((mask >> (i % 6)) & 1 && (i * 7 + mask) % 3 != 0)
                    text[i] = '\r';
                else if (i % 5 == 0)
                    text[i] = static_cast<char>(i % 2 ? 0x8d : 0x0c);
            }
            // out is sized for the worst case, with no CR removed, then cut to the count that was
            // written.
            std::string out(text.size(), '?');
            out.resize(copyWithoutCarriageReturns(text, out.data()));
            EXPECT_EQ(out, withoutCr(text)) << length << " " << mask;
        }
    }
}

TEST(PrintedLogText, AnySplitOfTheFileGivesTheTextOfTheWholeFile)
{
    for (const std::string& file : std::vector<std::string>{"", "\r", "\r\n", "a\r\n", kRecordA, kRecordA + kRecordB,
                                                             kRecordA.substr(0, 20), "\r\r\r\r", "ab"}) {
        // The three add calls cover every pair of cut points, empty pieces included.
        for (size_t split = 0; split <= file.size(); ++split) {
            for (size_t second = split; second <= file.size(); ++second) {
                std::string out;
                PrintedLogText printed([&](std::string_view text) { out += text; });
                printed.add(std::string_view(file).substr(0, split));
                printed.add(std::string_view(file).substr(split, second - split));
                printed.add(std::string_view(file).substr(second));
                // finish reports whether any text was printed.
                EXPECT_EQ(printed.finish(), !printedWhole(file).empty()) << file << split;
                EXPECT_EQ(out, printedWhole(file)) << split << " " << second;
            }
        }
    }
}

class TrapLogStreaming : public ::testing::Test {
protected:
    // The text printed for the records containing searched, read in chunks of chunkBytes.
    std::string find(const std::string& file, const std::string& searched, size_t chunkBytes, bool* found)
    {
        m_dir.write("log.txt", file);
        // The stream reads in chunks of chunkBytes.
        TrapLogStream stream(m_dir.file("log.txt"), chunkBytes);
        std::string out;
        PrintedLogText printed([&](std::string_view text) { out += text; });
        *found = stream.copyRecordsContaining(searched, printed);
        // finish is what prints the last LF, so it must follow the copy.
        printed.finish();
        return out;
    }

    test::TempDir m_dir;
};

TEST_F(TrapLogStreaming, FindGivesTheRecordsContainingTheTextWhateverTheChunkSize)
{
    // The file has text outside any record and ends in a record cut short.
    const std::string file = kRecordA + kRecordB + kRecordA + "garbage" + kRecordB + kRecordB.substr(0, 30);
    // The texts include the marker itself and texts that lie across two records, which must match
    // neither. They also include a text longer than one record.
    for (const std::string& searched : std::vector<std::string>{"Cold", "Link Down", "127.0.0", " \r\n[ Trap-", "[ Trap-V1", "\r\n \r", "2026 \r\n \r\n[",
                                       "garbage", "nowhere", "Time : Sat Dec 12 11:00:00 2026 \r\n", "C", "0", "\r\n",
                                       kRecordA + kRecordB}) {
        const std::string expected = recordsWhole(file, searched);
        // Chunks smaller than a record or a marker force both hits and markers to straddle chunk
        // ends.
        for (const size_t chunk : {size_t{1}, size_t{3}, size_t{7}, size_t{16}, size_t{100}, TrapLogStream::kChunkBytes}) {
            bool found = false;
            const std::string printed = find(file, searched, chunk, &found);
            EXPECT_EQ(found, !expected.empty()) << searched << " in chunks of " << chunk;
            EXPECT_EQ(printed, printedWhole(expected)) << searched << " in chunks of " << chunk;
        }
    }
}

TEST_F(TrapLogStreaming, ATextAcrossTwoRecordsMatchesNeither)
{
    bool found = true;
    // This text is the end of record A joined to the start of record B.
    EXPECT_EQ(find(kRecordA + kRecordB, "\r\n \r", 4096, &found), "");
    EXPECT_FALSE(found);
}

TEST_F(TrapLogStreaming, PrintingCopiesTheFileInChunks)
{
    std::string file;
    // The file holds 2000 records, one in three of them B.
    for (int i = 0; i < 2000; ++i)
        file += i % 3 ? kRecordA : kRecordB;
    m_dir.write("log.txt", file);
    for (const size_t chunk : {size_t{5}, size_t{4096}, TrapLogStream::kChunkBytes}) {
        TrapLogStream stream(m_dir.file("log.txt"), chunk);
        ASSERT_TRUE(stream.isOpen());
        EXPECT_EQ(stream.size(), file.size());
        std::string out;
        size_t largest = 0;
        PrintedLogText printed([&](std::string_view text) {
            out += text;
            largest = std::max(largest, text.size());
        });
        stream.copyTo(printed);
        EXPECT_TRUE(printed.finish());
        EXPECT_EQ(out, printedWhole(file));
        // 2 << 20 is 2 MiB. No single piece handed to the callback may exceed it, whatever the
        // chunk size.
        EXPECT_LE(largest, size_t{2} << 20);
    }
}

TEST_F(TrapLogStreaming, OnlyRegularFilesAreReadNeverThroughALinkNorAFifo)
{
    m_dir.write("real.txt", kRecordA);
    // A link is refused even when it points to a regular file. So are a FIFO, a folder and a
    // missing file.
    std::filesystem::create_symlink(m_dir.file("real.txt"), m_dir.file("link.txt"));
    ASSERT_EQ(::mkfifo(m_dir.file("fifo.txt").c_str(), 0600), 0);
    std::filesystem::create_directory(m_dir.file("folder.txt"));
    EXPECT_TRUE(TrapLogStream(m_dir.file("real.txt")).isOpen());
    for (const char* name : {"link.txt", "fifo.txt", "folder.txt", "missing.txt"})
        EXPECT_FALSE(TrapLogStream(m_dir.file(name)).isOpen()) << name;
}

}  // namespace
}  // namespace quenda
