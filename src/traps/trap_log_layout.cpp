#include "traps/trap_log_layout.h"

#include <algorithm>

#include "common/mac_text.h"

namespace quenda {

std::string deviceLogFolder(std::string_view mac)
{
    std::string folder(mac);
    std::replace(folder.begin(), folder.end(), ':', '-');
    return folder;
}

std::string dailyLogFileName(const std::tm& date)
{
    const auto twoDigits = [](int value) { return (value < 10 ? "0" : "") + std::to_string(value); };
    return std::to_string(date.tm_year + 1900) + twoDigits(date.tm_mon + 1) + twoDigits(date.tm_mday) + ".txt";
}

std::vector<std::string> trapLogFiles(const std::optional<std::string>& senderMac, const std::tm& utcDate)
{
    const std::string root(kTrapFolder);
    const std::string day = dailyLogFileName(utcDate);
    // Only a MAC address names a folder: any other text of the device table (a path, say)
    // counts as an unknown sender.
    if (!senderMac || !isWellFormedMac(*senderMac))
        return {root + "/" + std::string(kOthersFolder) + "/" + day};
    return {root + "/" + deviceLogFolder(*senderMac) + "/" + day, root + "/" + day};
}

}  // namespace quenda
