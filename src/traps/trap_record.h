#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "traps/trap_binding.h"

namespace quenda {

enum class TrapVersion { V1, V2 };

// One decoded trap: its version, the lines the trap pane shows under its entry (the "IP : "
// line, one line per binding, the "Time : " line) and the record text the log files receive.
struct TrapRecord {
    TrapVersion version = TrapVersion::V2;
    std::vector<std::string> lines;
    std::string text;
};

// Either a record, or the message that says why the trap is neither shown nor logged.
struct TrapDecoding {
    std::optional<TrapRecord> record;
    std::string refusal;
};

inline constexpr size_t kMaxLineLength = 255;
inline constexpr size_t kMaxStringValueLength = 200;

// Version 1 when the last two bindings are the agent address and the enterprise (the form a
// version 1 trap is rewritten to); every other trap is version 2.
TrapVersion trapVersion(const std::vector<TrapBinding>& bindings);
// A value as text, by its syntax.
std::string renderValue(const TrapValue& value);
// A readable description of well-known OID values (generic traps, the maker's products,
// notifications and UPS alarms); other values come back unchanged.
std::string describeOidValue(const std::string& oid);
// Hundredths of a second (given as decimal text) as hours:minutes:seconds.hundredths.
std::string formatUptime(std::string_view hundredthsText);
// The 24-character local time of the "Time : " line, e.g. "Sat Dec 05 09:03:07 2026".
std::string formatTrapTime(const std::tm& localTime);
// A binding's line, or nothing for the agent address binding.
std::optional<std::string> bindingLine(const TrapBinding& binding);

TrapDecoding decodeTrap(const TrapMessage& message, const std::tm& localTime);

}  // namespace quenda
