// The headline of a trap is read from the lines of its record, whose values come from the
// network: any lines must give a headline without overrun, made only of what the lines hold.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "traps/trap_headline.h"

using quenda::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quenda;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        lines.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    const TrapHeadline headline = trapHeadline(lines);
    check(headline.senderAddress.size() <= size && headline.port.size() <= size && headline.kind.size() <= size);
    const std::string entry = headline.entryText("name");
    check(entry.size() <= 3 * size + 32);
    return 0;
}
