#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quenda {

inline constexpr std::string_view kAllPortsEntry = "All ports";
// More ports than any device has; a damaged port count must not fill the list endlessly.
inline constexpr int kMaxPortFilterPorts = 256;

// "All ports", then "/Port/1" to "/Port/N" where N is the integer value of the port count
// text (none when it is empty, 0 or not a number).
std::vector<std::string> portFilterEntries(std::string_view portCount);

}  // namespace quenda
