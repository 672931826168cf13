#include "cli/inventory_commands.h"

#include <ostream>

#include "app/console.h"
#include "cli/cli_command.h"

namespace quenda {

bool openDeviceTable(CliContext& context)
{
    DeviceList& list = context.console.deviceList();
    const bool read = list.readDeviceList();
    context.console.addShutdownStep([&list] { list.writeDeviceListIfChanged(); });
    return read;
}

std::string deviceLine(const DeviceRow& row)
{
    std::string line;
    for (int column = 0; column < kDeviceColumnCount; ++column) {
        if (column > 0)
            line += '\t';
        line += row.field(column);
    }
    return line;
}

int runListCommand(CliContext& context, std::span<const std::string> arguments)
{
    if (!arguments.empty())
        throw CliUsageError{"list takes no arguments"};
    if (!openDeviceTable(context))
        return kExitFailed;
    for (const DeviceRow& row : context.console.devices().rows())
        context.out << deviceLine(row) << '\n';
    return kExitDone;
}

}  // namespace quenda
