#pragma once

#include <span>
#include <string>

#include "common/device_row.h"

namespace quenda {

struct CliContext;

// Reads "Registration.txt" into the console's device table, and writes the table back when
// the console shuts down if a command changed it. False when a folder, FIFO or device is in
// the file's place (the message is on stderr).
bool openDeviceTable(CliContext& context);

// A device line of the command-line output: columns 0 to 8 separated by tabs.
std::string deviceLine(const DeviceRow& row);

// quenda list: the device table, one device line per row.
int runListCommand(CliContext& context, std::span<const std::string> arguments);

}  // namespace quenda
