#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace quenda {

// More lines than devices the table can hold never come from this program.
inline constexpr size_t kMostMacKeyedLines = 4096;

// The side files of the device list hold one "MAC VALUE" line per device, the MAC upper-cased.
// Reading skips a line whose first token is no MAC address or whose value keep() refuses
// (it is told whether more tokens follow), so a damaged file costs only its damaged lines;
// lines beyond kMostMacKeyedLines are not read.
std::map<std::string, std::string> parseMacKeyedLines(std::string_view text,
                                                      const std::function<bool(std::string_view value, bool more)>& keep);
std::string formatMacKeyedLines(const std::map<std::string, std::string>& entries);

}  // namespace quenda
