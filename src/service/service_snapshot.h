#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quenda {

// One serial port as the last poll cycle of its device found it.
struct PortSnapshot {
    int index = 0;
    std::string state;
    uint64_t receivedBytes = 0;
    uint64_t sentBytes = 0;
};

// One device of the polled list and what its last poll found.
struct DeviceSnapshot {
    std::string mac;
    std::string name;
    std::string ip;
    std::string model;
    bool up = false;
    // Seconds the last poll of the device took; none before its first poll.
    std::optional<double> pollSeconds;
    // Unix time of the last answer the device gave; none when it never answered.
    std::optional<double> lastSeen;
    std::vector<PortSnapshot> ports;
};

struct TrapCount {
    std::string sender;
    std::string type;
    uint64_t count = 0;
};

// Everything the metrics page shows, gathered at one moment.
struct ServiceSnapshot {
    std::vector<DeviceSnapshot> devices;
    std::vector<TrapCount> traps;
    uint64_t trapsDropped = 0;
    uint64_t locationReports = 0;
    uint64_t addressChanges = 0;
    uint64_t pollCycles = 0;
    std::optional<double> lastCycleSeconds;
    double startTime = 0;
};

// The metrics page of the snapshot in the Prometheus text exposition format.
std::string metricsPage(const ServiceSnapshot& snapshot);

}  // namespace quenda
