#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "settings/settings_lines.h"

namespace quenda {

// The locating server lines of the settings: whether it runs, and on which port.
struct LocatingSettings {
    bool enabled = false;
    // nullopt when the port line is no number from 1 to 65535.
    std::optional<uint16_t> port;
};

LocatingSettings locatingSettings(const SettingsLines& settings);
// A port text as the settings and the command line give it: a number from 1 to 65535, blanks
// around it allowed.
std::optional<uint16_t> locatingPort(std::string_view text);

}  // namespace quenda
