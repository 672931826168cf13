#include "settings/settings_lines.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quenda {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// Indexed by SettingLine value, so the order here must stay the order of the file lines.
constexpr std::array<std::string_view, kSettingLineCount> kSettingNames{
    "trap-receiver", "community",       "telnet",        "telnet-option",    "ssh",
    "ssh-option",    "locating-server", "locating-port", "monitor-interval",
};

}  // namespace

std::string_view settingName(SettingLine line)
{
    // at() throws std::out_of_range for a value outside 0..8 instead of reading past the table.
    return kSettingNames.at(static_cast<size_t>(line));
}

int findSettingByName(std::string_view name)
{
    for (size_t i = 0; i < kSettingNames.size(); ++i)
        if (kSettingNames[i] == name)
            return static_cast<int>(i);
    return -1;
}

SettingsLines splitSettings(std::string_view text)
{
    SettingsLines settings;
    size_t start = 0;
    for (int line = 0; line < kSettingLineCount; ++line) {
        const bool last = line == kSettingLineCount - 1;
        const size_t end = last ? std::string_view::npos : text.find(kLineBreak, start);
        if (end == std::string_view::npos) {
            settings.lines[static_cast<size_t>(line)] = std::string(text.substr(start));
            break;
        }
        settings.lines[static_cast<size_t>(line)] = std::string(text.substr(start, end - start));
        start = end + kLineBreak.size();
    }
    return settings;
}

std::string joinSettings(const SettingsLines& settings)
{
    std::string text;
    for (int line = 0; line < kSettingLineCount; ++line) {
        text += settings.lines[static_cast<size_t>(line)];
        if (line < kSettingLineCount - 1)
            text += kLineBreak;
    }
    return text;
}

std::string replaceFirstLine(std::string_view text, std::string_view newFirstLine)
{
    // Without any CR LF the whole text is the first line, so the result is newFirstLine alone;
    // "Enable\r\nx" with "Disable" gives "Disable\r\nx".
    const size_t end = text.find(kLineBreak);
    std::string result(newFirstLine);
    if (end != std::string_view::npos)
        result.append(text.substr(end));
    return result;
}

}  // namespace quenda

namespace quenda {

int monitorIntervalSeconds(std::string_view line)
{
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    // Only '+' is skipped; a '-' is not a digit, so a negative text has no digits and yields the
    // default.
    if (i < line.size() && line[i] == '+')
        ++i;
    int64_t seconds = 0;
    bool digits = false;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        digits = true;
        // Each step is capped at one past the maximum, so a long digit run cannot overflow 64 bits
        // yet still ends above the maximum; "99999999999" stops at 2147484 and is returned as
        // 2147483.
        seconds = std::min<int64_t>(seconds * 10 + (line[i] - '0'), kMaxMonitorIntervalSeconds + int64_t{1});
    }
    // "0", "00" or no digits at all give the default of 30 seconds.
    if (!digits || seconds <= 0)
        return kDefaultMonitorIntervalSeconds;
    return static_cast<int>(std::min<int64_t>(seconds, kMaxMonitorIntervalSeconds));
}

int monitorIntervalMillis(int seconds)
{
    // Clamping first turns zero or a negative argument into 1000 ms; the maximum gives 2147483000
    // ms, just below INT32_MAX.
    const int64_t millis = int64_t{std::clamp(seconds, 1, kMaxMonitorIntervalSeconds)} * 1000;
    return static_cast<int>(std::min<int64_t>(millis, std::numeric_limits<int32_t>::max()));
}

}  // namespace quenda
