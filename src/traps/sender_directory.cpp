/*
 * Builds a new IP-to-MAC map outside the lock and swaps it in under the mutex, so find sees either
 * the old table or the new one whole.
 */
#include "traps/sender_directory.h"

namespace quenda {

void SenderDirectory::replace(const std::vector<std::pair<std::string, std::string>>& rows)
{
    std::unordered_map<std::string, std::string> macByIp;
    // emplace leaves an existing key untouched, which makes the first row for an address win.
    for (const auto& [ip, mac] : rows)
        macByIp.emplace(ip, mac);
    const std::lock_guard lock(m_mutex);
    m_macByIp = std::move(macByIp);
}

std::optional<std::string> SenderDirectory::find(const std::string& ipAddress) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_macByIp.find(ipAddress);
    if (found == m_macByIp.end())
        return std::nullopt;
    return found->second;
}

}  // namespace quenda
