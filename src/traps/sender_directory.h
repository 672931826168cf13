#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quenda {

// IP address to MAC address of the device table, readable from the receiver's thread while
// the window's thread replaces it after every change of the table. For an address held by
// several rows, the first row wins.
class SenderDirectory final {
public:
    // (IP address, MAC address) of every row, in table order.
    void replace(const std::vector<std::pair<std::string, std::string>>& rows);
    std::optional<std::string> find(const std::string& ipAddress) const;

private:
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, std::string> m_macByIp;
};

}  // namespace quenda
