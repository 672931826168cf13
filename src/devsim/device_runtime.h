#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>

#include "devsim/parameter_store.h"

namespace quenda::devsim {

// The live state of one serial port as its TCP side sees it. Tx counts the bytes the port
// sent out on its serial line (those that came from the network), Rx the bytes it read from
// the serial line (those that went back to the network).
struct SerialPortTraffic {
    bool listening = false;
    int connections = 0;
    uint64_t txBytes = 0;
    uint64_t rxBytes = 0;
};

// What a virtual device remembers between requests.
struct DeviceRuntime {
    ParameterStore store;
    std::string user;  // credentials in force; both empty: any credentials pass
    std::string password;
    std::chrono::steady_clock::time_point silentUntil{};  // rebooting until then
    uint32_t reboots = 0;                                  // reboots requested so far
    std::map<int, SerialPortTraffic> serialPorts;          // by port number, kept by the serial port server
};

}  // namespace quenda::devsim
