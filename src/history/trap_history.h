#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "history/history_event.h"
#include "history/trap_burst_counter.h"
#include "traps/trap_record.h"

namespace quenda {

// Summaries of traps are cut to this length; a record whose text is longer is referred to by
// its daily log file and "Time" line instead of being copied.
inline constexpr size_t kTrapSummaryLength = 160;
inline constexpr size_t kTrapCopiedTextLength = 400;

// The history event of a logged trap from the sender with that MAC address (nullopt: not in the
// device table), logged on the UTC day utcDate: its binding lines as the summary; details name
// the log file and the record's "Time" line, and hold the record's lines when they are short.
HistoryEvent trapHistoryEvent(const std::optional<std::string>& senderMac, const TrapRecord& record,
                              const std::tm& utcDate);

// The cheap form the receiver hands over: the record's text as logged at timeMs (UTC, ms),
// formatted later by formatTrapEvent().
HistoryEvent trapTextEvent(std::optional<std::string> senderMac, const std::string& recordText, std::int64_t timeMs);
// Turns an event of trapTextEvent() into the event trapHistoryEvent() makes of its record.
void formatTrapEvent(HistoryEvent& event);

// The event of the traps of a burst that were only counted: the sender (its MAC address when it
// is in the device table), how many, the UTC times of the first and the last, and the log that
// holds each of them.
HistoryEvent trapBurstEvent(const TrapBurst& burst, const std::optional<std::string>& senderMac);

// text as a JSON string literal, quotes included.
std::string jsonString(std::string_view text);

}  // namespace quenda
