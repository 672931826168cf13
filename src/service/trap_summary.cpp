/*
 * Pulls the sender address and trap type out of a trap record's lines by prefix, keeping the first
 * match for each, and falls back to the enterprise line when no trap OID line was seen anywhere.
 */
#include "service/trap_summary.h"

#include <string_view>

namespace quenda {

namespace {

bool takeAfter(const std::string& line, std::string_view prefix, std::string& into)
{
    // rfind at position 0 matches only a prefix at the very start of the line; the value keeps any
    // leading spaces and loses trailing ones.
    if (line.rfind(prefix, 0) != 0)
        return false;
    into = line.substr(prefix.size());
    while (!into.empty() && into.back() == ' ')
        into.pop_back();
    return true;
}

}  // namespace

TrapSummary summarizeTrapLines(const std::vector<std::string>& lines)
{
    TrapSummary summary;
    std::string enterprise;
    for (const std::string& line : lines) {
        if (summary.sender.empty())
            takeAfter(line, "IP : ", summary.sender);
        if (summary.type.empty())
            takeAfter(line, "TrapOID : ", summary.type);
        if (enterprise.empty())
            takeAfter(line, "SnmpTrapEnterprise : ", enterprise);
    }
    if (summary.type.empty())
        summary.type = enterprise;
    return summary;
}

}  // namespace quenda
