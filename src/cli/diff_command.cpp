/*
 * Compares two configurations for the diff command. It compares either two devices, read one after
 * the other through one ManagedDevice, or a device against a .CNF file. For two devices the
 * product and firmware check runs on device table data before either device is read. Any step that
 * returns nullopt makes the command exit with 1. Otherwise the differences are printed
 * tab-separated or as JSON.
 */
#include "cli/diff_command.h"

#include <array>
#include <ostream>

#include "cli/cli_command.h"
#include "management/configuration_json.h"
#include "cli/fleet_load_command.h"
#include "cli/managed_device.h"
#include "cli/management_commands.h"
#include "cli/stderr_prompter.h"
#include "config/configuration_file_operations.h"
#include "inventory/device_table.h"

namespace quenda {

namespace {

// Reads the device's configuration; the rows as compared, or nullopt when nothing was read.
std::optional<std::vector<ComparedRow>> readRows(CliContext& context, ManagedDevice& device, const std::string& name)
{
    // --user and the password answer the first prompt of each of the two devices.
    context.prompter.offerGivenCredentialsAgain();
    // Select comes first; if it fails, nothing is read. The optional owns its vector, so the
    // second device's read does not change rows already returned for the first.
    if (!device.select(name) || !device.readConfiguration())
        return std::nullopt;
    return device.session().configurationList().comparedRows();
}

std::optional<std::vector<ValueDifference>> compareDevices(CliContext& context, ManagedDevice& device,
                                                           const std::string& left, const std::string& right)
{
    const int leftRow = findDeviceRow(context, left);
    const int rightRow = findDeviceRow(context, right);
    if (leftRow < 0 || rightRow < 0)
        return std::nullopt;
    // Load's rule, on the product ids and firmware versions of the device table, before
    // anything is sent.
    const DeviceTable& table = context.devices;
    ConfigurationFileOperations files(device.session().configurationList(), context.prompter);
    // The right device's row is checked against the left device's product id and firmware, so a
    // mismatch stops the run before any configuration is requested.
    if (!files.checkSameModel(table.rows()[static_cast<size_t>(rightRow)], table.field(leftRow, ColProductId),
                              table.field(leftRow, ColFirmware)))
        return std::nullopt;
    const auto leftRows = readRows(context, device, left);
    if (!leftRows)
        return std::nullopt;
    const auto rightRows = readRows(context, device, right);
    if (!rightRows)
        return std::nullopt;
    return compareConfigurations(*leftRows, *rightRows);
}

std::optional<std::vector<ValueDifference>> compareWithFile(CliContext& context, ManagedDevice& device,
                                                            const std::string& name, const std::string& file)
{
    // Reading the device also selects it, which the file comparison below relies on through
    // selectedDevice().
    if (!readRows(context, device, name))
        return std::nullopt;
    ConfigurationFileOperations files(device.session().configurationList(), context.prompter);
    return files.compareWithFile(context.devices.selectedDevice(), configurationFilePath(context, file));
}

}  // namespace

int runDiffCommand(CliContext& context, std::span<const std::string> rawArguments)
{
    constexpr std::array<std::string_view, 1> kFlags{"--json"};
    const CliArguments arguments(rawArguments, {}, kFlags);
    if (arguments.positional().size() != 2)
        throw CliUsageError{"diff takes DEVICE and DEVICE2 or FILE.CNF"};
    const std::string& left = arguments.positional()[0];
    const std::string& right = arguments.positional()[1];

    ManagedDevice device(context);
    const auto differences = namesConfigurationFile(right) ? compareWithFile(context, device, left, right)
                                                           : compareDevices(context, device, left, right);
    if (!differences)
        return kExitFailed;
    if (arguments.has("--json")) {
        writeJson(context.out, "differences", differencesJson(*differences));
        return kExitDone;
    }
    // With no differences nothing is printed and the status is still 0.
    for (const ValueDifference& difference : *differences)
        context.out << difference.identifier << '\t' << difference.parameter << '\t' << difference.left << '\t'
                    << difference.right << '\n';
    return kExitDone;
}

}  // namespace quenda
