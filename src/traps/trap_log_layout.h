#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenda {

inline constexpr std::string_view kTrapFolder = "trap";
inline constexpr std::string_view kOthersFolder = "others";

// The folder of one device's logs: its MAC address text with every ":" replaced by "-".
std::string deviceLogFolder(std::string_view mac);
// The daily file name of a date: year, two-digit month, two-digit day, ".txt".
std::string dailyLogFileName(const std::tm& date);
// The files one trap is appended to, relative to the working folder: the daily file of the
// sender's folder ("others" for a sender not in the device table or whose MAC text is not
// a MAC address) and, for a known sender, the daily file of all devices.
std::vector<std::string> trapLogFiles(const std::optional<std::string>& senderMac, const std::tm& utcDate);

}  // namespace quenda
