#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quenda {

// The nine option lines of "settings.txt", in file order.
enum SettingLine : int {
    SettingTrapReceiver = 0,      // "Enable" / "Disable"
    SettingTrapCommunity = 1,
    SettingTelnetPath = 2,
    SettingTelnetOption = 3,
    SettingSshPath = 4,
    SettingSshOption = 5,
    SettingLocatingServer = 6,    // "Enable" / "Disable"
    SettingLocatingPort = 7,
    SettingMonitorInterval = 8,   // seconds
};

inline constexpr int kSettingLineCount = 9;

// The names of the nine settings on the command line (`quenda settings NAME=VALUE`), in
// file order: trap-receiver, community, telnet, telnet-option, ssh, ssh-option,
// locating-server, locating-port, monitor-interval.
std::string_view settingName(SettingLine line);
// The setting of that name; -1 when there is none.
int findSettingByName(std::string_view name);

struct SettingsLines {
    std::array<std::string, kSettingLineCount> lines;

    const std::string& operator[](SettingLine line) const { return lines[static_cast<size_t>(line)]; }
    std::string& operator[](SettingLine line) { return lines[static_cast<size_t>(line)]; }
    bool operator==(const SettingsLines&) const = default;
};

// The monitor interval of line 9 in seconds, as the monitor uses it: the number the line
// starts with, clamped to 1..2147483 so that the interval in milliseconds fits a 32-bit timer;
// 30 when the line holds no positive number.
inline constexpr int kDefaultMonitorIntervalSeconds = 30;
inline constexpr int kMaxMonitorIntervalSeconds = 2147483;
int monitorIntervalSeconds(std::string_view line);
// The interval in milliseconds, computed in 64 bits and within a 32-bit timer's range.
int monitorIntervalMillis(int seconds);

// Splits the file text at CR LF: lines 1 to 8 end at their CR LF, line 9 runs to the end of
// the text. With fewer line breaks, the text after the last one is the next line and the
// lines after it stay empty.
SettingsLines splitSettings(std::string_view text);
// The file text of nine lines: lines 1 to 8 each followed by CR LF, line 9 without one.
std::string joinSettings(const SettingsLines& settings);
// The text with its first line (up to the first CR LF, or all of it) replaced by newFirstLine;
// every byte after it is kept as it was.
std::string replaceFirstLine(std::string_view text, std::string_view newFirstLine);

}  // namespace quenda
