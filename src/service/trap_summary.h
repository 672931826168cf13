#pragma once

#include <string>
#include <vector>

namespace quenda {

// The sender address and trap type of a trap record, read from the lines the record shows:
// "IP : ADDRESS" and "TrapOID : TYPE" (a version 1 trap carries its type as the enterprise
// line when it has no trap OID line). Empty texts when a line is missing.
struct TrapSummary {
    std::string sender;
    std::string type;
};

TrapSummary summarizeTrapLines(const std::vector<std::string>& lines);

}  // namespace quenda
