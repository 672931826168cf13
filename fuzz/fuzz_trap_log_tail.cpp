// A daily trap log's end is read before records are appended to it, whoever wrote it: only
// the start of a record cut short is ever cut away, and what is left ends as it should.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "traps/trap_log_writer.h"

using quenda::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view tail(reinterpret_cast<const char*>(data), size);
    const size_t whole = quenda::wholeRecordsLength(tail);
    check(whole <= tail.size());
    // What is cut is a record's start (" \r\n[ Trap-" or the first bytes of it), never more.
    if (whole < tail.size()) {
        const std::string_view cut = tail.substr(whole);
        constexpr std::string_view start = " \r\n[ Trap-";
        check(cut.starts_with(start) || start.starts_with(cut));
        check(cut.find("\r\nTime : ") == std::string_view::npos || cut.rfind("\r\n") <= cut.find("\r\nTime : "));
    }
    // Cutting twice cuts nothing more.
    check(quenda::wholeRecordsLength(tail.substr(0, whole)) == whole);
    // A whole record appended to anything is kept.
    const std::string record = " \r\n[ Trap-V2 ]\r\nIP : 127.0.0.5\r\nTime : Sat Dec 12 00:30:00 2026 \r\n";
    check(quenda::wholeRecordsLength(std::string(tail) + record) == size + record.size());
    return 0;
}
