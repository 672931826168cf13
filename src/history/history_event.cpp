/*
 * Lists the event kinds in one fixed order and checks texts against them.
 */
#include "history/history_event.h"

#include <algorithm>

namespace quenda {

const std::vector<std::string_view>& historyKinds()
{
    using namespace history_kind;
    static const std::vector<std::string_view> kinds{kSet,   kLoad,  kReboot,       kAddress,  kTrap,
                                                     kMemo,  kAdded, kDeleted,      kCredentialsCleared};
    return kinds;
}

bool isHistoryKind(std::string_view kind)
{
    const auto& kinds = historyKinds();
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

bool isCredentialIdentifier(std::string_view identifier)
{
    // For example, "2.3.1" and "2.3.2" match, but "2.3.12" does not, because the text must end in
    // exactly ".1" or ".2".
    return identifier.starts_with("2.") && (identifier.ends_with(".1") || identifier.ends_with(".2"));
}

}  // namespace quenda
