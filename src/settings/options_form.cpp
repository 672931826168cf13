/*
 * Converts between the nine setting lines and the Options form, and checks a form before it is
 * saved. formFromSettings fills a form for the dialog, checkOptionsForm refuses bad numbers and
 * line breaks, settingsFromForm turns a form back into lines with defaults for blank fields, and
 * setFormValue puts one line's value into a form ahead of the same check. settingNumber reads
 * numbers for both the check and ConsoleSettings.
 */
#include "settings/options_form.h"

#include <climits>

namespace quenda {

namespace {

constexpr std::string_view kEnable = "Enable";
constexpr std::string_view kDisable = "Disable";

std::string orDefault(const std::string& text, std::string_view fallback)
{
    return text.empty() ? std::string(fallback) : text;
}

bool hasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Exact, case-sensitive match: "enable" or " Enable" is neither choice.
std::optional<ListChoice> parseChoice(std::string_view text)
{
    if (text == kEnable)
        return ListChoice::Enable;
    if (text == kDisable)
        return ListChoice::Disable;
    return std::nullopt;
}

}  // namespace

OptionsForm formFromSettings(const SettingsLines& settings, bool trapReceiverSupported)
{
    OptionsForm form;
    // Any text but "Enable" shows the trap receiver as disabled, while the locating line below
    // keeps unknown text as None.
    form.trapReceiver = settings[SettingTrapReceiver] == kEnable ? ListChoice::Enable : ListChoice::Disable;
    form.community = settings[SettingTrapCommunity];
    form.telnetPath = settings[SettingTelnetPath];
    form.telnetOption = settings[SettingTelnetOption];
    form.sshPath = settings[SettingSshPath];
    form.sshOption = settings[SettingSshOption];
    form.locatingServer = parseChoice(settings[SettingLocatingServer]).value_or(ListChoice::None);
    // Carried through the dialog unchanged, so set() can tell a server that was already enabled
    // from a newly enabled one.
    form.locatingServerWasEnabled = form.locatingServer == ListChoice::Enable;
    form.port = settings[SettingLocatingPort];
    form.interval = settings[SettingMonitorInterval];
    if (!trapReceiverSupported) {
        form.trapReceiver = ListChoice::Disable;
        form.trapReceiverListEnabled = false;
    }
    return form;
}

std::optional<OptionsRefusal> checkOptionsForm(const OptionsForm& form)
{
    // The port is checked whatever the locating server list says; text without leading digits
    // reads as 0.
    const int port = settingNumber(form.port);
    if (port <= kPortRefusedAtMost)
        return OptionsRefusal{OptionsField::Port, "The Listen port of locating server must be greater than 1024"};
    if (port >= kPortRefusedAtLeast)
        return OptionsRefusal{OptionsField::Port, "The Listen port of locating server must be less than 65535"};
    if (settingNumber(form.interval) <= kIntervalRefusedAtMost)
        return OptionsRefusal{OptionsField::Interval, "Monitoring interval must be greater than 10"};
    // The line-break check runs last, so "8080\n" is read as 8080 by the port checks and, if that
    // number passes, is then refused for the Port field.
    const std::pair<OptionsField, const std::string*> texts[] = {
        {OptionsField::Community, &form.community},  {OptionsField::TelnetPath, &form.telnetPath},
        {OptionsField::TelnetOption, &form.telnetOption}, {OptionsField::SshPath, &form.sshPath},
        {OptionsField::SshOption, &form.sshOption},  {OptionsField::Port, &form.port},
        {OptionsField::Interval, &form.interval},
    };
    for (const auto& [field, text] : texts)
        if (hasLineBreak(*text))
            return OptionsRefusal{field, "A setting cannot hold a line break"};
    return std::nullopt;
}

SettingsLines settingsFromForm(const OptionsForm& form)
{
    SettingsLines settings;
    settings[SettingTrapReceiver] = form.trapReceiver == ListChoice::Enable ? kEnable : kDisable;
    settings[SettingTrapCommunity] = orDefault(form.community, kDefaultCommunity);
    settings[SettingTelnetPath] = orDefault(form.telnetPath, kDefaultTelnetPath);
    settings[SettingTelnetOption] = orDefault(form.telnetOption, kDefaultToolOption);
    // The SSH path has no default and stays as given; port and interval are written as typed,
    // having passed checkOptionsForm in set().
    settings[SettingSshPath] = form.sshPath;
    settings[SettingSshOption] = orDefault(form.sshOption, kDefaultToolOption);
    // None, from a list with no selection, is written as "Disable".
    settings[SettingLocatingServer] = form.locatingServer == ListChoice::Enable ? kEnable : kDisable;
    settings[SettingLocatingPort] = form.port;
    settings[SettingMonitorInterval] = form.interval;
    return settings;
}

int settingNumber(std::string_view text)
{
    // Reads like atoi: leading whitespace, an optional sign, then digits up to the first
    // non-digit; "  -12x" gives -12 and "abc" gives 0.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping the magnitude at INT_MAX + 1 stops overflow on long digit runs yet lets
        // "-2147483648" come out as INT_MIN, while "99999999999" gives INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

bool setFormValue(OptionsForm& form, SettingLine line, std::string value)
{
    // Only the two list lines check their value here; text lines accept anything and are left to
    // checkOptionsForm for ranges and line breaks.
    switch (line) {
    case SettingTrapReceiver:
    case SettingLocatingServer: {
        const std::optional<ListChoice> choice = parseChoice(value);
        if (!choice)
            return false;
        (line == SettingTrapReceiver ? form.trapReceiver : form.locatingServer) = *choice;
        return true;
    }
    case SettingTrapCommunity:
        form.community = std::move(value);
        return true;
    case SettingTelnetPath:
        form.telnetPath = std::move(value);
        return true;
    case SettingTelnetOption:
        form.telnetOption = std::move(value);
        return true;
    case SettingSshPath:
        form.sshPath = std::move(value);
        return true;
    case SettingSshOption:
        form.sshOption = std::move(value);
        return true;
    case SettingLocatingPort:
        form.port = std::move(value);
        return true;
    case SettingMonitorInterval:
        form.interval = std::move(value);
        return true;
    }
    return false;
}

}  // namespace quenda
