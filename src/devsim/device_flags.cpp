/*
 * Parses the "!" flags of a fleet line into a device and prints a device back as such flags.
 * applyDeviceFlag splits a flag at its first '=', sets booleans for bare names, and sends valued
 * names to the port, credential and number setters, which write a reason into error when they
 * refuse. describeDeviceFlags emits only the settings that differ from a fresh DeviceBehaviour, in
 * a fixed order, with the port flags last.
 */
#include "devsim/device_flags.h"

#include <charconv>
#include <cstdio>

namespace quenda::devsim {

namespace {

// A longer credential is refused, not cut.
constexpr size_t kMaxCredentialLength = 16;
constexpr int kMaxDelayMs = 60000;
constexpr double kMaxRebootSeconds = 600;

// Accepts only a whole decimal integer within [low, high]; empty text, any leftover character or a
// value out of range gives nullopt, so "12ms" and "70000" both fail for the delay.
std::optional<int> parseInt(std::string_view text, int low, int high)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// Parses decimal seconds and rounds them to milliseconds: "1.5" gives 1500, "0.0004" gives 0. The
// !(seconds >= 0) test also rejects NaN, and the upper bound rejects infinity.
std::optional<int> parseSecondsAsMs(std::string_view text)
{
    double seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !(seconds >= 0) ||
        seconds > kMaxRebootSeconds)
        return std::nullopt;
    return static_cast<int>(seconds * 1000 + 0.5);
}

// On refusal the target keeps its previous value; an empty value such as "!user=" is accepted and
// clears it.
bool setCredential(std::string_view value, std::string& target, std::string_view what, std::string& error)
{
    if (value.size() > kMaxCredentialLength) {
        error = std::string(what) + " is longer than 16 bytes";
        return false;
    }
    target = value;
    return true;
}

// Failure path shared by the numeric flags: the error names the flag and its accepted range, e.g.
// "!delay needs milliseconds from 0 to 60000".
bool setNumber(std::optional<int> parsed, int& target, std::string_view flag, std::string_view range,
               std::string& error)
{
    if (!parsed) {
        error = std::string(flag) + " needs " + std::string(range);
        return false;
    }
    target = *parsed;
    return true;
}

}  // namespace

bool applyDeviceFlag(std::string_view flag, VirtualDevice& device, std::string& error)
{
    DeviceBehaviour& behaviour = device.behaviour;
    // Only the first '=' splits, so a value may itself contain '='.
    const size_t equals = flag.find('=');
    const std::string_view name = flag.substr(0, equals);
    const bool hasValue = equals != std::string_view::npos;
    const std::string_view value = hasValue ? flag.substr(equals + 1) : std::string_view{};
    // Bare names only switch booleans or ask for half-length truncation; a valued name given bare,
    // such as "!delay", is unknown.
    if (!hasValue) {
        if (name == "!bad-checksum")
            device.corruptChecksum = true;
        else if (name == "!silent")
            behaviour.silent = true;
        else if (name == "!refuse")
            behaviour.refuseCredentials = true;
        else if (name == "!unknown-id")
            behaviour.unknownId = true;
        else if (name == "!truncate")
            behaviour.truncateTo = 0;
        else {
            error = "unknown flag " + std::string(flag);
            return false;
        }
        return true;
    }
    // Port flags are checked before any fixed name and handled by the serial equipment parser.
    if (isPortFlag(name))
        return applyPortFlag(name, value, behaviour.serialPorts, error);
    if (name == "!user")
        return setCredential(value, behaviour.user, "the user name", error);
    if (name == "!password")
        return setCredential(value, behaviour.password, "the password", error);
    if (name == "!delay")
        return setNumber(parseInt(value, 0, kMaxDelayMs), behaviour.delayMs, name, "milliseconds from 0 to 60000", error);
    if (name == "!reboot")
        return setNumber(parseSecondsAsMs(value), behaviour.rebootMs, name, "seconds from 0 to 600", error);
    // With a value the count must be at least 1, because 0 is kept for the bare flag's half-length
    // meaning.
    if (name == "!truncate") {
        int bytes = 0;
        if (!setNumber(parseInt(value, 1, 65535), bytes, name, "a byte count from 1 to 65535", error))
            return false;
        behaviour.truncateTo = bytes;
        return true;
    }
    // The patch is optional, so an explicit 0 counts as set and is printed back.
    if (name == "!patch") {
        int patch = 0;
        if (!setNumber(parseInt(value, 0, 255), patch, name, "a number from 0 to 255", error))
            return false;
        behaviour.patch = patch;
        return true;
    }
    // A bare-only name given a value, such as "!silent=1", also ends here.
    error = "unknown flag " + std::string(flag);
    return false;
}

std::string describeDeviceFlags(const VirtualDevice& device)
{
    const DeviceBehaviour& behaviour = device.behaviour;
    std::string flags;
    if (device.corruptChecksum)
        flags += " !bad-checksum";
    if (!behaviour.user.empty())
        flags += " !user=" + behaviour.user;
    if (!behaviour.password.empty())
        flags += " !password=" + behaviour.password;
    if (behaviour.silent)
        flags += " !silent";
    if (behaviour.delayMs > 0)
        flags += " !delay=" + std::to_string(behaviour.delayMs);
    if (behaviour.refuseCredentials)
        flags += " !refuse";
    // An engaged truncation of 0 prints as the bare flag, any other count with its value.
    if (behaviour.truncateTo)
        flags += *behaviour.truncateTo == 0 ? " !truncate" : " !truncate=" + std::to_string(*behaviour.truncateTo);
    if (behaviour.unknownId)
        flags += " !unknown-id";
    // Milliseconds print as seconds through %g: 1500 gives "1.5", 0 gives "0".
    if (behaviour.rebootMs != DeviceBehaviour::kDefaultRebootMs) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", behaviour.rebootMs / 1000.0);
        flags += std::string(" !reboot=") + seconds;
    }
    if (behaviour.patch)
        flags += " !patch=" + std::to_string(*behaviour.patch);
    return flags + describePortFlags(behaviour.serialPorts);
}

}  // namespace quenda::devsim
