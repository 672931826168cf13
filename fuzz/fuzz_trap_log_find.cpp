// Daily trap logs are read back by `quenda trap-log`, whoever wrote them: the streamed search
// for the records that contain a text must give what a search of the whole file gives,
// whatever the bytes, the text and the chunk size.
// Input: one byte for the text's length, one for the chunk size, the text, then the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

#include "traps/trap_log_stream.h"

namespace {

// A file of this process's own, rewritten for every input.
const std::string& scratchFile()
{
    static const std::string path = [] {
        // A file in memory where there is such a folder: a disk makes every input slow.
        std::string pattern = "/dev/shm/quenda-fuzz-trap-log-XXXXXX";
        int fd = ::mkstemp(pattern.data());
        if (fd < 0) {
            pattern = "/tmp/quenda-fuzz-trap-log-XXXXXX";
            fd = ::mkstemp(pattern.data());
        }
        if (fd < 0)
            std::abort();
        ::close(fd);
        return pattern;
    }();
    static const bool removedAtExit = std::atexit([] { ::unlink(path.c_str()); }) == 0;
    (void)removedAtExit;
    return path;
}

std::string recordsWhole(std::string_view file, std::string_view searched)
{
    std::string found;
    size_t start = 0;
    while (start < file.size()) {
        size_t next = file.find(" \r\n[ Trap-", start + 1);
        if (next == std::string_view::npos)
            next = file.size();
        const std::string_view record = file.substr(start, next - start);
        if (record.find(searched) != std::string_view::npos)
            found += record;
        start = next;
    }
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t textLength = data[0] % 24 + 1;
    const size_t chunk = data[1] % 64 + 1;
    if (size < 2 + textLength)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, textLength);
    const std::string_view file(reinterpret_cast<const char*>(data) + 2 + textLength, size - 2 - textLength);
    {
        FILE* out = std::fopen(scratchFile().c_str(), "wb");
        if (!out)
            std::abort();
        std::fwrite(file.data(), 1, file.size(), out);
        std::fclose(out);
    }
    quenda::TrapLogStream stream(scratchFile(), chunk);
    std::string printed;
    quenda::PrintedLogText sink([&](std::string_view piece) { printed += piece; });
    const bool found = stream.copyRecordsContaining(text, sink);
    sink.finish();

    const std::string expected = recordsWhole(file, text);
    std::string expectedPrinted;
    if (expected.size() > 2) {
        for (const char c : std::string_view(expected).substr(0, expected.size() - 2))
            if (c != '\r')
                expectedPrinted += c;
        expectedPrinted += '\n';
    }
    if (found != !expected.empty() || printed != expectedPrinted)
        __builtin_trap();
    return 0;
}
