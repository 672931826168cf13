#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quenda {

using MacBytes = std::array<uint8_t, 6>;

// "00:01:02:0a:0b:0c": the device table's form.
std::string macToText(const MacBytes& mac);
// Parses six colon-separated hexadecimal bytes (either letter case); nullopt otherwise.
std::optional<MacBytes> macFromText(std::string_view text);
// True for exactly "xx:xx:xx:xx:xx:xx" with hexadecimal digits.
bool isWellFormedMac(std::string_view text);
// Upper-case form used as the key of the credentials store.
std::string macForCredentials(std::string_view text);
// Every ":" replaced by "-", as used in memo, diagnosis and trap log file names.
std::string macForFileName(std::string_view text);

}  // namespace quenda
