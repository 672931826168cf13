#pragma once

#include <QByteArray>
#include <QJsonObject>

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "history/history_event.h"

namespace quenda {

// One event as the JSON documents give it: id, time (ISO 8601 UTC), mac, kind, summary, user
// and details (the stored object).
QJsonObject historyEventJson(const HistoryEvent& event);
// {"events": [...]}, newest first as given.
QByteArray historyJsonDocument(std::span<const HistoryEvent> events);
// CSV with a header row (time, mac, kind, user, summary, details), CRLF line ends.
std::string historyCsv(std::span<const HistoryEvent> events);
// One tab-separated line: time, mac, kind, user, summary.
std::string historyLine(const HistoryEvent& event);
// The event's changes as "parameter: old -> new" lines (empty when it has none).
std::string historyChangeLines(const HistoryEvent& event);

// The time "YYYY-MM-DD" (00:00 UTC) or an ISO 8601 date and time (UTC unless it names its
// zone) stands for, in milliseconds since the epoch; nullopt when it is neither.
std::optional<std::int64_t> parseHistoryTime(std::string_view text);

}  // namespace quenda
