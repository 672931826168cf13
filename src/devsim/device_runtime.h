#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "devsim/parameter_store.h"

namespace quenda::devsim {

// What a virtual device remembers between requests.
struct DeviceRuntime {
    ParameterStore store;
    std::string user;  // credentials in force; both empty: any credentials pass
    std::string password;
    std::chrono::steady_clock::time_point silentUntil{};  // rebooting until then
    uint32_t statusPolls = 0;                             // port status answers given
};

}  // namespace quenda::devsim
