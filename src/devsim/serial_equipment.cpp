/*
 * Parses and prints the per-port serial equipment flags of a fleet line. applyPortFlag takes a
 * name already accepted by isPortFlag and reads the port number after the prefix. It then maps the
 * value to an equipment kind and stores it in the map. describePortFlags writes the map back out
 * in the same syntax, in ascending port order because the map is ordered.
 */
#include "devsim/serial_equipment.h"

#include <charconv>

#include "common/hex_digit.h"

namespace quenda::devsim {

namespace {

constexpr std::string_view kPrefix = "!port";
constexpr std::string_view kDevicePrefix = "device:";

bool parseHex(std::string_view text, std::vector<uint8_t>& bytes)
{
    // Empty text, an odd digit count, and more than kMaxAnswerBytes bytes are all rejected before
    // any digit is decoded; for example, 8194 digits (4097 bytes) fails.
    if (text.empty() || text.size() % 2 != 0 || text.size() / 2 > kMaxAnswerBytes)
        return false;
    // bytes is cleared only once the size checks pass, so a rejected size leaves the caller's
    // vector untouched.
    bytes.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = hexDigitValue(text[i]);
        const int low = hexDigitValue(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        // The high digit comes first, so "42" gives 4*16+2 = 66.
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return true;
}

}  // namespace

bool isPortFlag(std::string_view name)
{
    // The name must be longer than the prefix, so "!port" alone is not a port flag, and
    // applyPortFlag always has at least one character to parse.
    return name.size() > kPrefix.size() && name.substr(0, kPrefix.size()) == kPrefix;
}

bool applyPortFlag(std::string_view name, std::string_view value, SerialEquipmentMap& ports, std::string& error)
{
    const std::string_view digits = name.substr(kPrefix.size());
    int port = 0;
    const auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // from_chars must consume every character, so "!port3x" and "!port+3" fail. Numbers 0 and 256
    // fail the range check.
    if (problem != std::errc{} || end != digits.data() + digits.size() || port < 1 || port > kMaxSerialPort) {
        error = std::string(name) + " needs a port number from 1 to 255";
        return false;
    }
    SerialEquipment equipment;
    if (value == "loopback") {
        equipment.kind = SerialEquipment::Kind::Loopback;
    } else if (value == "nothing") {
        equipment.kind = SerialEquipment::Kind::Nothing;
    } else if (value == "refuse") {
        equipment.kind = SerialEquipment::Kind::Refuse;
    } else if (value.substr(0, kDevicePrefix.size()) == kDevicePrefix) {
        equipment.kind = SerialEquipment::Kind::Device;
        if (!parseHex(value.substr(kDevicePrefix.size()), equipment.answer)) {
            error = std::string(name) + "=device: needs 1 to 4096 bytes as pairs of hexadecimal digits";
            return false;
        }
    } else {
        error = std::string(name) + " needs loopback, nothing, refuse or device:HEX";
        return false;
    }
    // A later flag for the same port replaces the earlier one.
    ports[port] = std::move(equipment);
    return true;
}

std::string describePortFlags(const SerialEquipmentMap& ports)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string flags;
    for (const auto& [port, equipment] : ports) {
        flags += " !port" + std::to_string(port) + "=";
        switch (equipment.kind) {
        case SerialEquipment::Kind::Nothing: flags += "nothing"; break;
        case SerialEquipment::Kind::Loopback: flags += "loopback"; break;
        case SerialEquipment::Kind::Refuse: flags += "refuse"; break;
        case SerialEquipment::Kind::Device:
            flags += kDevicePrefix;
            for (const uint8_t byte : equipment.answer) {
                // Each byte becomes two uppercase digits, high nibble first, so 0x3F is written as
                // "3F".
                flags += kDigits[byte >> 4];
                flags += kDigits[byte & 0x0F];
            }
            break;
        }
    }
    return flags;
}

}  // namespace quenda::devsim
