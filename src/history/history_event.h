#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quenda {

// One entry of a device's history. Time is UTC, in milliseconds since the epoch; mac is the
// device's MAC address in the device table's text form (lower case, colon-separated), empty
// for events that belong to no device. details is a JSON object (text) whose members depend
// on the kind.
struct HistoryEvent {
    std::int64_t id = 0;  // assigned by the store
    std::int64_t timeMs = 0;
    std::string mac;
    std::string kind;
    std::string summary;
    std::string details;
    // The operating-system user who ran the console that recorded the event.
    std::string user;
    // details hold a trap record's text as logged, which the history's writer thread turns
    // into the summary and details (so that the receiver only copies the text).
    bool trapText = false;
};

// The kinds of events recorded.
namespace history_kind {
inline constexpr std::string_view kSet = "set";
inline constexpr std::string_view kLoad = "load";
inline constexpr std::string_view kReboot = "reboot";
inline constexpr std::string_view kAddress = "address";
inline constexpr std::string_view kTrap = "trap";
inline constexpr std::string_view kMemo = "memo";
inline constexpr std::string_view kAdded = "added";
inline constexpr std::string_view kDeleted = "deleted";
inline constexpr std::string_view kCredentialsCleared = "credentials-cleared";
}  // namespace history_kind

// Every kind above, in that order (for filters and usage texts).
const std::vector<std::string_view>& historyKinds();
bool isHistoryKind(std::string_view kind);

// Identifiers "2.x.1" (user name) and "2.x.2" (password): their values are never recorded.
bool isCredentialIdentifier(std::string_view identifier);

// Which events a reader wants: those of one device (empty: every device), from a time on
// (0: all), of one kind (empty: every kind), newest first, at most limit (0: no limit).
struct HistoryFilter {
    std::string mac;
    std::int64_t sinceMs = 0;
    std::string kind;
    int limit = 0;
};

// How long events are kept: those older than maxAgeDays go, and beyond maxEvents the oldest go.
struct HistoryRetention {
    int maxAgeDays = 365;
    std::int64_t maxEvents = 1'000'000;
};

}  // namespace quenda
