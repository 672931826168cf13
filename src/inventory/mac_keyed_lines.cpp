/*
 * Reads and writes the side files' line-per-device text: parsing walks the text one newline-ended
 * line at a time into a map, and formatting writes the map back in key order, one "MAC VALUE" line
 * per entry.
 */
#include "inventory/mac_keyed_lines.h"

#include "common/mac_text.h"
#include "common/token_reader.h"

namespace quenda {

namespace {
constexpr size_t kLongestToken = 64;
}  // namespace

std::map<std::string, std::string> parseMacKeyedLines(std::string_view text,
                                                      const std::function<bool(std::string_view value, bool more)>& keep)
{
    std::map<std::string, std::string> entries;
    size_t start = 0;
    // The cap counts distinct keys kept, not lines read; a MAC on several lines keeps the value of
    // its last accepted line.
    while (start < text.size() && entries.size() < kMostMacKeyedLines) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        TokenReader reader(text.substr(start, end - start));
        const auto mac = reader.nextToken(kLongestToken);
        const auto value = reader.nextToken(kLongestToken);
        if (mac && value && isWellFormedMac(*mac) && keep(*value, reader.nextToken(kLongestToken).has_value()))
            entries[macForCredentials(*mac)] = *value;
        // A last line without a newline ends at text.size(), so end + 1 passes the end and the
        // loop stops.
        start = end + 1;
    }
    return entries;
}

std::string formatMacKeyedLines(const std::map<std::string, std::string>& entries)
{
    std::string text;
    for (const auto& [mac, value] : entries)
        text += mac + ' ' + value + '\n';
    return text;
}

}  // namespace quenda
