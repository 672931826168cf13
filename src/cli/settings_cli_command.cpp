#include "cli/settings_cli_command.h"

#include <ostream>

#include "cli/cli_command.h"
#include "settings/console_settings.h"

namespace quenda {

namespace {

void printSettings(CliContext& context)
{
    const SettingsLines& settings = context.settings.lines();
    for (int line = 0; line < kSettingLineCount; ++line) {
        const auto setting = static_cast<SettingLine>(line);
        context.out << settingName(setting) << '\t' << settings[setting] << '\n';
    }
}

// The form the dialog would open with, changed by the NAME=VALUE arguments.
OptionsForm changedForm(CliContext& context, std::span<const std::string> arguments)
{
    OptionsForm form = context.settings.openForm();
    // Without a file the two numbers the dialog cannot leave empty start from their usual
    // values, so that changing one setting does not stumble over the other two.
    if (context.settings.fileIsMissing()) {
        form.port = kStartingLocatingPort;
        form.interval = kStartingMonitorInterval;
    }
    for (const std::string& argument : arguments) {
        const size_t equals = argument.find('=');
        if (equals == std::string::npos)
            throw CliUsageError{"expected NAME=VALUE, got " + argument};
        const std::string name = argument.substr(0, equals);
        const int line = findSettingByName(name);
        if (line < 0)
            throw CliUsageError{"unknown setting " + name};
        if (!setFormValue(form, static_cast<SettingLine>(line), argument.substr(equals + 1)))
            throw CliUsageError{name + " is Enable or Disable"};
    }
    return form;
}

}  // namespace

int runSettingsCommand(CliContext& context, std::span<const std::string> arguments)
{
    if (arguments.empty()) {
        printSettings(context);
        return kExitDone;
    }
    ConsoleSettings& settings = context.settings;
    const OptionsForm form = changedForm(context, arguments);
    if (settings.set(form).result != ConsoleSettings::SetResult::Saved)
        return kExitFailed;
    printSettings(context);
    return kExitDone;
}

}  // namespace quenda
