#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quenda {

// What a device server tells the locating server about itself in one datagram: the
// signature F1 AA AA BC, then records of type, length and value.
struct LocationReport {
    static constexpr size_t kPortColumns = 8;

    std::string deviceName;
    std::string modelName;
    std::string serialNumber;
    std::string mac;  // "00:90:e8:00:00:01"; empty when the report carried none
    std::string ip;   // dotted decimal; empty when the report carried none
    // One text per TCP port value, in order ("Disable" for 0), at most kPortColumns.
    std::vector<std::string> ports;
    // Port values beyond the eighth: they have no column.
    size_t extraPorts = 0;
    // Record types other than 1 to 6, in the order they came.
    std::vector<uint8_t> unknownTypes;
    // Records of a known type whose length does not fit their value (a MAC of other than 6
    // bytes, an IP address of other than 4): they fill nothing.
    size_t malformedRecords = 0;
    // A record ran past the end of the datagram; the walk stopped before it.
    bool truncated = false;
};

enum class LocationRecordType : uint8_t {
    DeviceName = 1,
    ModelName = 2,
    SerialNumber = 3,
    MacAddress = 4,
    IpAddress = 5,
    PortList = 6,
};

inline constexpr std::array<uint8_t, 4> kLocationSignature{0xF1, 0xAA, 0xAA, 0xBC};

// The report in the datagram, or nullopt when it does not start with the signature. Records
// are read with bounds checks: one whose length runs past the datagram ends the walk.
std::optional<LocationReport> parseLocationReport(std::span<const uint8_t> datagram);

// The 24-character time of a report: "Thu Dec  6 19:30:00 2026" (English names, the day of
// the month padded with a blank).
std::string modifiedTimeText(const std::tm& time);

}  // namespace quenda
