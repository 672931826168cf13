/*
 * Builds trap history events in two steps. The receiver makes a cheap trapTextEvent() holding the
 * raw record text, and formatTrapEvent() later splits that text into lines and replaces the
 * summary and details with what trapHistoryEvent() makes of them. trapBurstEvent() turns a counted
 * burst into one event. Details are JSON text assembled by hand, with each string passed through
 * jsonString().
 */
#include "history/trap_history.h"

#include <cstdio>

#include "traps/trap_log_layout.h"

namespace quenda {

// Escapes quotes, backslashes and control characters, while bytes 0x80 and up pass through
// unchanged, so UTF-8 text stays as it is.
std::string jsonString(std::string_view text)
{
    std::string json = "\"";
    json.reserve(text.size() + 2);
    for (const char c : text) {
        switch (c) {
        case '"': json += "\\\""; break;
        case '\\': json += "\\\\"; break;
        case '\n': json += "\\n"; break;
        case '\r': json += "\\r"; break;
        case '\t': json += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                json += escaped;
            } else {
                json += c;
            }
        }
    }
    json += '"';
    return json;
}

HistoryEvent trapHistoryEvent(const std::optional<std::string>& senderMac, const TrapRecord& record,
                              const std::tm& utcDate)
{
    HistoryEvent event;
    event.kind = std::string(history_kind::kTrap);
    if (senderMac)
        event.mac = *senderMac;
    // Lines: "IP : ...", the bindings, "Time : ...".
    size_t first = 0;
    size_t end = record.lines.size();
    // The leading "IP" line and the trailing "Time" line are left out of the summary, and the time
    // line goes into the details instead.
    if (end > 0 && record.lines.front().starts_with("IP : "))
        first = 1;
    std::string timeLine;
    if (end > first && record.lines.back().starts_with("Time : "))
        timeLine = record.lines[--end];
    // Lines are joined until the summary passes the limit, so at most one line too many is added
    // before the cut below.
    for (size_t i = first; i < end && event.summary.size() <= kTrapSummaryLength; ++i) {
        if (!event.summary.empty())
            event.summary += "; ";
        event.summary += record.lines[i];
    }
    if (event.summary.size() > kTrapSummaryLength)
        event.summary = event.summary.substr(0, kTrapSummaryLength - 3) + "...";
    const std::vector<std::string> files = trapLogFiles(senderMac, utcDate);
    // Only the first log file is named, and an empty list gives an empty string.
    event.details = "{\"log\":" + jsonString(files.empty() ? std::string() : files.front()) +
                    ",\"time\":" + jsonString(timeLine);
    // The lines, including IP and Time, are copied only when the record's whole text is short.
    if (record.text.size() <= kTrapCopiedTextLength) {
        event.details += ",\"lines\":[";
        for (size_t i = 0; i < record.lines.size(); ++i)
            event.details += (i ? "," : "") + jsonString(record.lines[i]);
        event.details += ']';
    }
    event.details += '}';
    return event;
}

HistoryEvent trapTextEvent(std::optional<std::string> senderMac, const std::string& recordText, std::int64_t timeMs)
{
    HistoryEvent event;
    event.timeMs = timeMs;
    if (senderMac)
        event.mac = std::move(*senderMac);
    event.kind = history_kind::kTrap;
    event.details = recordText;
    event.trapText = true;
    return event;
}

namespace {

std::tm utcTime(std::int64_t timeMs)
{
    const std::time_t seconds = static_cast<std::time_t>(timeMs / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return utc;
}

// "HH:MM:SS.mmm" (UTC).
std::string clockText(std::int64_t timeMs)
{
    const std::tm utc = utcTime(timeMs);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(timeMs % 1000));
    return text;
}

}  // namespace

HistoryEvent trapBurstEvent(const TrapBurst& burst, const std::optional<std::string>& senderMac)
{
    HistoryEvent event;
    event.timeMs = burst.lastMs;
    event.kind = history_kind::kTrap;
    if (senderMac)
        event.mac = *senderMac;
    const std::string from = burst.senderIp.empty() ? std::string("further senders") : burst.senderIp;
    // The first eight characters, HH:MM:SS, leave out the milliseconds.
    const std::string second = clockText(burst.lastMs).substr(0, 8);
    event.summary = "Burst: " + std::to_string(burst.count) + (burst.count == 1 ? " more trap" : " more traps") +
                    " from " + from + " at " + second + " UTC (each one is in the trap log)";
    event.details = "{";
    // The burst of the further senders has no single sender, so neither a log file nor a sender is
    // named.
    if (!burst.senderIp.empty()) {
        const std::vector<std::string> files = trapLogFiles(senderMac, utcTime(burst.lastMs));
        event.details += "\"log\":" + jsonString(files.empty() ? std::string() : files.front()) +
                         ",\"sender\":" + jsonString(burst.senderIp) + ",";
    }
    event.details += "\"traps\":" + std::to_string(burst.count) + ",\"first\":" + jsonString(clockText(burst.firstMs)) +
                     ",\"last\":" + jsonString(clockText(burst.lastMs)) + "}";
    return event;
}

void formatTrapEvent(HistoryEvent& event)
{
    if (!event.trapText)
        return;
    // " \r\n[ Trap-Vn ]\r\n" and then one line each, every one ended by CR LF.
    TrapRecord record;
    record.text = std::move(event.details);
    std::string_view text = record.text;
    // start steps past each CR LF. Text without a final CR LF still yields its last line, and a
    // lone LF stays inside its line.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // The blank line and the "[ Trap-V" header are dropped, leaving the lines that
        // trapHistoryEvent() expects.
        if (line != " " && !line.starts_with("[ Trap-V"))
            record.lines.emplace_back(line);
        start = end + 2;
    }
    const std::tm utc = utcTime(event.timeMs);
    std::optional<std::string> sender;
    // An empty MAC is passed on as a sender that is not in the device table.
    if (!event.mac.empty())
        sender = event.mac;
    HistoryEvent formatted = trapHistoryEvent(sender, record, utc);
    event.summary = std::move(formatted.summary);
    event.details = std::move(formatted.details);
    // Cleared so that a second call returns at once and leaves the event as it is.
    event.trapText = false;
}

}  // namespace quenda
