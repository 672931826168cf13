/*
 * Prints recorded history events for the command line, optionally narrowed to one device, a start
 * time and an event kind. Arguments are checked first and turned into a HistoryFilter. The filter
 * is passed with the working directory to readHistory, and the events come back as one list that
 * is rendered as JSON, CSV or plain lines.
 */
#include "cli/history_cli_command.h"

#include <array>
#include <ostream>

#include "cli/cli_command.h"
#include "cli/inventory_commands.h"
#include "cli/managed_device.h"
#include "cli/stderr_prompter.h"
#include "common/working_directory.h"
#include "history/history_export.h"
#include "history/history_reader.h"
#include "history/history_recorder.h"
#include "inventory/device_table.h"

namespace quenda {

int runHistoryCommand(CliContext& context, std::span<const std::string> rawArguments)
{
    static constexpr std::array<std::string_view, 2> kValueOptions{"--since", "--kind"};
    static constexpr std::array<std::string_view, 2> kFormats{"--json", "--csv"};
    const CliArguments arguments(rawArguments, kValueOptions, kFormats);
    if (arguments.positional().size() > 1)
        throw CliUsageError{"history takes at most one DEVICE"};
    // The two formats exclude each other; every usage error is raised before any file is read.
    if (arguments.has("--json") && arguments.has("--csv"))
        throw CliUsageError{"history takes --json or --csv, not both"};

    HistoryFilter filter;
    if (const auto since = arguments.value("--since")) {
        const auto time = parseHistoryTime(*since);
        if (!time)
            throw CliUsageError{"--since takes a date YYYY-MM-DD or a date and time YYYY-MM-DDTHH:MM:SS"};
        filter.sinceMs = *time;
    }
    if (const auto kind = arguments.value("--kind")) {
        if (!isHistoryKind(*kind)) {
            std::string kinds;
            for (std::string_view known : historyKinds())
                kinds += (kinds.empty() ? "" : ", ") + std::string(known);
            throw CliUsageError{"--kind takes one of " + kinds};
        }
        filter.kind = *kind;
    }
    if (!arguments.positional().empty()) {
        const std::string& device = arguments.positional().front();
        // A MAC address names a device even after it left the table.
        if (isWellFormedMac(device)) {
            filter.mac = historyMac(device);
        } else {
            // Only a name or IP address needs the table; its row's MAC becomes the filter, so a
            // device missing from the table ends the command here with the message from
            // findDeviceRow.
            openDeviceTable(context);
            const int row = findDeviceRow(context, device);
            if (row < 0)
                return kExitFailed;
            filter.mac = historyMac(context.devices.field(row, ColMac));
        }
    }

    QString error;
    const auto events = readHistory(QString::fromStdString(context.directory.path()), filter, &error);
    if (!events) {
        // A read failure is reported with the text readHistory filled in.
        context.prompter.showMessage("History", error.toStdString(), MessageIcon::Error);
        return kExitFailed;
    }
    if (arguments.has("--json")) {
        context.out << historyJsonDocument(*events).toStdString();
    } else if (arguments.has("--csv")) {
        context.out << historyCsv(*events);
    } else {
        // Plain form: one line per event, followed by each of its change lines indented by a tab.
        for (const HistoryEvent& event : *events) {
            context.out << historyLine(event) << '\n';
            const std::string changes = historyChangeLines(event);
            for (size_t start = 0; start < changes.size();) {
                const size_t end = changes.find('\n', start);
                context.out << '\t' << changes.substr(start, end - start) << '\n';
                start = end + 1;
            }
        }
    }
    return kExitDone;
}

}  // namespace quenda
