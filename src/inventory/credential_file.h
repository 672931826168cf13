#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quenda {

inline constexpr size_t kMaxCredentialEntries = 5000;
inline constexpr size_t kMaxCredentialToken = 75;
// A blank inside a user name or password is stored as this text.
inline constexpr std::string_view kCredentialBlank = "-/space/-";

// One entry of the credentials store: the device's MAC (upper case), user name and password.
struct CredentialEntry {
    std::string mac;
    std::string user;
    std::string password;

    bool isComplete() const { return !mac.empty() && !user.empty() && !password.empty(); }
    bool operator==(const CredentialEntry&) const = default;
};

// What reading "pwd.ini" gives: the entries read, and the text that gave none (blocks out of
// shape as they stand, then the text after a block with an empty MAC or the store being full).
// That text is kept so that writing the store back never loses what could not be read.
struct CredentialFileContents {
    std::vector<CredentialEntry> entries;
    std::string unreadText;
};

// Reads blocks "[n]", "MAC : m", "ID : u", "Password : p" (CR LF or LF line ends); each value is
// the first token on its line, cut to 75 characters, with "-/space/-" turned back into blanks.
// An empty MAC ends the reading; at most 5000 entries are read. A block out of shape (a line
// missing or out of place) is skipped up to the next block head, never shifting later blocks.
CredentialFileContents parseCredentialFile(std::string_view text);

struct FormattedCredentials {
    std::string text;
    size_t skippedIncomplete = 0;  // entries left out because a field was empty
};

// Writes the blocks "\r\n[n]\r\nMAC : m \r\nID : u \r\nPassword : p \r\n" numbered from 1 with
// the MAC upper-cased and blanks written as "-/space/-"; incomplete entries are left out. The
// unread text of the file follows the blocks unchanged.
FormattedCredentials formatCredentialFile(const std::vector<CredentialEntry>& entries,
                                          std::string_view unreadText = {});

std::string encodeCredentialBlanks(std::string_view value);
std::string decodeCredentialBlanks(std::string_view token);

}  // namespace quenda
