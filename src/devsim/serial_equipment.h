#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quenda::devsim {

// What is plugged into a virtual device's serial port, as a TCP client of the port sees it.
struct SerialEquipment {
    enum class Kind {
        Nothing,   // the connection is accepted; bytes are taken and never answered
        Loopback,  // a loopback connector: every byte comes back
        Device,    // a device that answers each arrival with its configured bytes
        Refuse,    // the port refuses connections
    };
    Kind kind = Kind::Nothing;
    std::vector<uint8_t> answer;  // Device only, at least one byte

    bool operator==(const SerialEquipment&) const = default;
};

// Serial equipment by port number (1-based); ports not named have nothing attached.
using SerialEquipmentMap = std::map<int, SerialEquipment>;

constexpr int kMaxSerialPort = 255;
constexpr size_t kMaxAnswerBytes = 4096;

// The fleet line flag "!portN=EQUIPMENT" (N 1..255), EQUIPMENT being "loopback", "nothing",
// "refuse" or "device:HEX" (1..4096 bytes as hexadecimal digits, no blanks). isPortFlag says
// whether the flag's name is one of these; applyPortFlag adds it, false with the reason.
bool isPortFlag(std::string_view name);
bool applyPortFlag(std::string_view name, std::string_view value, SerialEquipmentMap& ports, std::string& error);
// The flags that read back as ports, each with a leading blank.
std::string describePortFlags(const SerialEquipmentMap& ports);

}  // namespace quenda::devsim
