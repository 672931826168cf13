/*
 * Reads the address a device's IP parameter holds, which the reboot move decision compares with
 * its current one.
 */
#include "devsim/address_move.h"

#include <string_view>

#include "devsim/parameter_store.h"
#include "protocol/local_subnet.h"

namespace quenda::devsim {

std::optional<uint32_t> configuredAddress(const ParameterStore& store)
{
    if (!store.hasTable())
        return std::nullopt;
    // With no table or no such row, no address is reported.
    const auto row = store.table().findByLabel("IP Address", 0);
    return row ? parseIpv4(store.text(*row)) : std::nullopt;
}

}  // namespace quenda::devsim
