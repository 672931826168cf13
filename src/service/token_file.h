#pragma once

#include <optional>
#include <string>

namespace quenda {

// The bearer token of a token file: its first line without surrounding blanks. Refused
// (with the reason) when the file cannot be read, is empty, or can be read or written by
// anyone but its owner.
struct TokenFileResult {
    std::optional<std::string> token;
    std::string problem;
};

TokenFileResult readTokenFile(const std::string& path);

}  // namespace quenda
