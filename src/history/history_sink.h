#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "history/history_event.h"

namespace quenda {

// Where the console's parts hand the events they record. Cheap and thread-safe: a call only
// queues the events for the history's writer.
class HistorySink {
public:
    virtual ~HistorySink() = default;
    // An event of the device with that MAC address (any text form); the time and the user are
    // added here.
    virtual void record(std::string_view mac, std::string_view kind, std::string summary,
                        std::string details = "{}") = 0;
    // Events made by the caller (a burst of traps), in one hand-over; those without a time or a
    // user get the current ones; those of trapTextEvent() are formatted by the writer.
    virtual void recordAll(std::vector<HistoryEvent> events) = 0;
};

}  // namespace quenda
