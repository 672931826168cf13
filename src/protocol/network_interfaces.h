#pragma once

#include <string>
#include <vector>

#include "protocol/interface_choice.h"

namespace quenda {

// This host's network interfaces as they are now, in the system's order.
std::vector<NetworkInterfaceInfo> readNetworkInterfaces();

// The name of the interface with this index, or "" when there is none (index 0: unknown).
std::string interfaceNameOf(int index);
// The index of the interface with this name, or 0 when there is none.
int interfaceIndexOf(const std::string& name);

}  // namespace quenda
