/*
 * Opens the device table for command-line use and prints it. openDeviceTable reads the
 * registration file and also registers a shutdown step that writes the list back only when it
 * changed, so any command that opens the table gets the write-back. runListCommand then prints
 * every row as JSON, CSV or tab-separated device lines, after a warning when the file holds more
 * devices than the table.
 */
#include "cli/inventory_commands.h"

#include <array>
#include <ostream>
#include <string_view>

#include "cli/cli_command.h"
#include "common/atomic_file.h"
#include "common/working_directory.h"
#include "inventory/device_json.h"
#include "inventory/device_export.h"
#include "inventory/device_list_format.h"
#include "inventory/device_list.h"
#include "inventory/device_table.h"

namespace quenda {

bool openDeviceTable(CliContext& context)
{
    DeviceList& list = context.deviceList;
    const bool read = list.readDeviceList();
    // Registered whether or not the read succeeded; the step keeps a reference to the context's
    // list, which must still exist when the shutdown steps run.
    context.addShutdownStep([&list] { list.writeDeviceListIfChanged(); });
    return read;
}

std::string deviceLine(const DeviceRow& row)
{
    std::string line;
    for (int column = 0; column < kDeviceColumnCount; ++column) {
        // Tabs go only between columns, so a line has no trailing tab.
        if (column > 0)
            line += '\t';
        line += row.field(column);
    }
    return line;
}

namespace {

// The table holds 700 devices; the lines after the 700th are kept in the file but not listed.
void warnOfDevicesLeftOut(CliContext& context)
{
    // A table below capacity cannot have left any device out, so the file is re-read only when the
    // table is full.
    if (context.devices.count() < kMaxDevices)
        return;
    const auto text = readWholeFile(context.directory.filePath(DeviceList::kFileName));
    if (!text)
        return;
    const std::string unread = parseDeviceList(*text).unreadText;
    // A tail of blanks and line ends alone is not a left-out device.
    if (unread.find_first_not_of(" \t\r\n") == std::string::npos)
        return;
    context.err << "quenda: " << DeviceList::kFileName << " holds more than " << kMaxDevices
                << " devices; only the first " << kMaxDevices << " are listed (the rest stay in the file)\n";
}

}  // namespace

int runListCommand(CliContext& context, std::span<const std::string> arguments)
{
    static constexpr std::array<std::string_view, 2> kFormats{"--json", "--csv"};
    const CliArguments parsed(arguments, {}, kFormats);
    if (!parsed.positional().empty())
        throw CliUsageError{"list takes no arguments but --json or --csv"};
    if (parsed.has("--json") && parsed.has("--csv"))
        throw CliUsageError{"list takes --json or --csv, not both"};
    if (!openDeviceTable(context))
        return kExitFailed;
    warnOfDevicesLeftOut(context);
    const std::vector<DeviceRow>& rows = context.devices.rows();
    if (parsed.has("--json")) {
        context.out << devicesJsonDocument(rows).toStdString();
    } else if (parsed.has("--csv")) {
        context.out << devicesCsv(rows);
    } else {
        for (const DeviceRow& row : rows)
            context.out << deviceLine(row) << '\n';
    }
    return kExitDone;
}

}  // namespace quenda
