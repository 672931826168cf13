// Reads arbitrary bytes as "settings.txt" the way the console and the Options dialog do: the
// nine lines must survive being written back, the dialog's checks and defaults must hold for
// whatever the lines say, and the telnet and SSH option texts must split without overrun.
#include <cstdint>
#include <string_view>

#include "tools/connection_tool_command.h"
#include "settings/options_form.h"
#include "fuzz_check.h"

using quenda::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quenda;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SettingsLines lines = splitSettings(text);
    size_t total = 0;
    for (const std::string& line : lines.lines)
        total += line.size();
    check(total <= size);
    check(splitSettings(joinSettings(lines)) == lines);

    for (const bool supported : {true, false}) {
        const OptionsForm form = formFromSettings(lines, supported);
        const std::optional<OptionsRefusal> refusal = checkOptionsForm(form);
        if (refusal)
            continue;
        const int port = settingNumber(form.port);
        check(port > 1024 && port < 65535 && settingNumber(form.interval) > 10);
        // An accepted form is written as nine lines that read back as written.
        const SettingsLines written = settingsFromForm(form);
        check(splitSettings(joinSettings(written)) == written);
        check(!written[SettingTrapCommunity].empty() && !written[SettingTelnetPath].empty());
    }

    for (const ConnectionTool tool : {ConnectionTool::Telnet, ConnectionTool::Ssh}) {
        const std::optional<ToolCommand> command = connectionToolCommand(tool, lines, "10.0.0.5");
        if (!command)
            continue;
        check(!command->program.empty());
        size_t argumentBytes = 0;
        for (const std::string& argument : command->arguments)
            argumentBytes += argument.size();
        // Each "[IP]" (4 bytes) becomes 8; nothing else can grow.
        check(argumentBytes <= 2 * size + 8);
    }
    return 0;
}
