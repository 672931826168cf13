#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/settings_lines.h"

namespace quenda {

// Caption of the Options dialog's message boxes (the application title).
inline constexpr std::string_view kOptionsMessageCaption = "Quenda Manager";

// Texts written for empty fields; an empty SSH path stays empty.
inline constexpr std::string_view kDefaultCommunity = "tavrin";
inline constexpr std::string_view kDefaultTelnetPath = "telnet.exe";
inline constexpr std::string_view kDefaultToolOption = "[IP]";
// The port and interval a change from the command line starts from when there is no file yet.
inline constexpr std::string_view kStartingLocatingPort = "4000";
inline constexpr std::string_view kStartingMonitorInterval = "30";

// The Set checks refuse a port of kPortRefusedAtMost or less or of kPortRefusedAtLeast or
// more, and an interval of kIntervalRefusedAtMost seconds or less.
inline constexpr int kPortRefusedAtMost = 1024;
inline constexpr int kPortRefusedAtLeast = 65535;
inline constexpr int kIntervalRefusedAtMost = 10;

// What one of the two drop-down lists has selected; None when the file's line named neither
// entry (a locating server line that is neither "Enable" nor "Disable").
enum class ListChoice { None, Enable, Disable };

// The fields of the Options dialog that can be refused and focused.
enum class OptionsField { None, Community, TelnetPath, TelnetOption, SshPath, SshOption, Port, Interval };

// The values the Options dialog holds: the two lists, the seven edit fields, and whether the
// locating server was enabled when the dialog opened. The command line edits the same form.
struct OptionsForm {
    ListChoice trapReceiver = ListChoice::Disable;
    std::string community;
    std::string telnetPath;
    std::string telnetOption;
    std::string sshPath;
    std::string sshOption;
    ListChoice locatingServer = ListChoice::Disable;
    std::string port;
    std::string interval;
    bool locatingServerWasEnabled = false;
    // The trap receiver list is disabled with "Disable" selected when the platform cannot
    // run the receiver (decided at start-up).
    bool trapReceiverListEnabled = true;

    bool operator==(const OptionsForm&) const = default;
};

struct OptionsRefusal {
    OptionsField field = OptionsField::None;
    std::string message;
};

// The dialog's starting values from the lines of "settings.txt": line 1 "Enable" selects Enable, anything else Disable; line 7 selects the entry it
// names exactly, else none. When the receiver is not supported, Disable is selected and the
// list disabled.
OptionsForm formFromSettings(const SettingsLines& settings, bool trapReceiverSupported);

// The Set checks in their order: port of 1024 or less, port of 65535 or more, interval of 10
// or less (non-numeric text counts as 0). Then a check of our own: no field may hold a line
// break, which would shift the lines after it in the file. nullopt when the form is accepted.
std::optional<OptionsRefusal> checkOptionsForm(const OptionsForm& form);

// The nine lines Set writes: lists as "Enable"/"Disable" (the locating server line as
// "Disable" when no entry is selected, so lines 8 and 9 keep their places), empty fields
// replaced by their defaults, port and interval as typed.
SettingsLines settingsFromForm(const OptionsForm& form);

// The integer value of a setting's text as the dialog reads it: leading blanks, an optional
// sign and the digits up to the first other character; no digits give 0. Values beyond the
// int range are clamped.
int settingNumber(std::string_view text);

// Sets the form field that the command-line setting of that line edits. The two lists take
// "Enable" or "Disable" only; false (form unchanged) for any other list value.
bool setFormValue(OptionsForm& form, SettingLine line, std::string value);

}  // namespace quenda
