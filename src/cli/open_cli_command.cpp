/*
 * Implements the open command. It maps the tool name to an ExternalTool, finds the device row and
 * checks that the tool is offered for that device. It then has ExternalTools prepare a launch,
 * which is either started or, with --dry-run, only printed.
 */
#include "cli/open_cli_command.h"

#include <array>
#include <ostream>

#include "tools/external_tools.h"
#include "tools/process_tool_launcher.h"
#include "cli/cli_command.h"
#include "cli/inventory_commands.h"
#include "cli/managed_device.h"
#include "cli/stderr_prompter.h"
#include "common/working_directory.h"
#include "inventory/device_table.h"
#include "settings/console_settings.h"

namespace quenda {

namespace {

constexpr std::array<std::string_view, 1> kFlagOptions{"--dry-run"};

// Only the exact lower-case names are accepted. Anything else is a usage error naming the three
// choices.
ExternalTool toolNamed(const std::string& name)
{
    if (name == "web")
        return ExternalTool::Web;
    if (name == "telnet")
        return ExternalTool::Telnet;
    if (name == "ssh")
        return ExternalTool::Ssh;
    throw CliUsageError{"unknown tool " + name + " (web, telnet or ssh)"};
}

// A URL launch prints the launcher's URL opener followed by the URL. A program launch prints the
// program, then each argument, one per line.
void printLaunch(std::ostream& out, const ToolLaunch& launch)
{
    if (launch.isUrl()) {
        out << ProcessToolLauncher::kUrlOpener << '\n' << launch.url.toString().toStdString() << '\n';
        return;
    }
    out << launch.program.toStdString() << '\n';
    for (const QString& argument : launch.arguments)
        out << argument.toStdString() << '\n';
}

}  // namespace

int runOpenCommand(CliContext& context, std::span<const std::string> rawArguments)
{
    const CliArguments arguments(rawArguments, {}, kFlagOptions);
    if (arguments.positional().size() != 2)
        throw CliUsageError{"open takes a tool and one DEVICE"};
    const std::string& toolName = arguments.positional()[0];
    // The tool name is resolved before the device table is opened, so an unknown tool fails as a
    // usage error without reading the table.
    const ExternalTool tool = toolNamed(toolName);
    openDeviceTable(context);
    const int row = findDeviceRow(context, arguments.positional()[1]);
    if (row < 0)
        return kExitFailed;
    const DeviceRow& device = context.devices.row(row);
    // The availability check uses the device row alone, before any tool object or launcher is
    // built.
    if (!ExternalTools::isAvailable(tool, device)) {
        context.prompter.showMessage("Error",
                                     toolName + " is not offered for product id " + device.field(ColProductId),
                                     MessageIcon::Error);
        return kExitFailed;
    }
    ProcessToolLauncher launcher;
    ExternalTools tools(context.settings, context.devices, context.directory, context.prompter, launcher);
    const std::optional<ToolLaunch> launch = tools.prepare(tool, device);
    if (!launch)
        return kExitFailed;
    if (arguments.has("--dry-run")) {
        printLaunch(context.out, *launch);
        return kExitDone;
    }
    return tools.launch(*launch) ? kExitDone : kExitFailed;
}

}  // namespace quenda
