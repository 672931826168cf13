/*
 * Builds the port filter's entries from a device's port count text.
 */
#include "inventory/port_filter_entries.h"

#include "common/token_reader.h"

namespace quenda {

std::vector<std::string> portFilterEntries(std::string_view portCount)
{
    std::vector<std::string> entries{std::string(kAllPortsEntry)};
    TokenReader reader(portCount);
    const long ports = reader.nextInt().value_or(0);
    // Example: "4" gives "All ports" and "/Port/1" to "/Port/4"; "300" stops at "/Port/256".
    for (long port = 1; port <= ports && port <= kMaxPortFilterPorts; ++port)
        entries.push_back("/Port/" + std::to_string(port));
    return entries;
}

}  // namespace quenda
