#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quenda {

// What one trap is about, read back from the lines the trap pane shows under its entry.
struct TrapHeadline {
    std::string senderAddress;  // from the "IP : " line
    std::string port;           // from the "Port : " line, empty when there is none
    std::string kind;           // the alarm description, else what the trap OID names, else the first binding

    // "Port-1 DCD changed", or the kind alone without a port.
    std::string what() const;
    // "127.0.0.5 (Lab-4)", or the address alone without a device name.
    std::string sender(std::string_view deviceName) const;
    // "Port-1 DCD changed · 127.0.0.5 (Lab-4)": the words after an entry's "Trap N - vX".
    std::string entryText(std::string_view deviceName) const;
};

TrapHeadline trapHeadline(const std::vector<std::string>& lines);

}  // namespace quenda
