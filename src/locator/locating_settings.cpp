/*
 * Turns the locating server's two settings lines into an on/off flag and an optional port; the
 * port text must be a whole decimal number from 1 to 65535 once blanks are trimmed.
 */
#include "locator/locating_settings.h"

#include <charconv>

namespace quenda {

std::optional<uint16_t> locatingPort(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Checking end rejects trailing text such as "80x"; empty text, a sign or a value too big for
    // unsigned makes from_chars fail.
    if (error != std::errc{} || end != text.data() + text.size() || value < 1 || value > 65535)
        return std::nullopt;
    return static_cast<uint16_t>(value);
}

LocatingSettings locatingSettings(const SettingsLines& settings)
{
    return {settings[SettingLocatingServer] == "Enable", locatingPort(settings[SettingLocatingPort])};
}

}  // namespace quenda
