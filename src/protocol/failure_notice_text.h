#pragma once

#include <string>
#include <string_view>

namespace quenda {

// The notice shown when a device did not answer a get or a monitor poll: the window shows it
// in its own modeless box, the command line as one message block.
inline constexpr std::string_view kFailureNoticeCaption = "Quenda Manager";
inline constexpr std::string_view kFailureNoticeAdvice = "Please, probe and add it again.";

inline std::string failureNoticeFirstLine(std::string_view name, std::string_view ip)
{
    return "Failed in connecting to [" + std::string(name) + " : " + std::string(ip) + "]";
}

}  // namespace quenda
