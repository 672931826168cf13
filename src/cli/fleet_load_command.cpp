/*
 * Loads one saved configuration file into several devices from the command line. The file is read
 * once, relative to the invocation directory. It is then handed, with its bare file name, to
 * loadIntoFleet, which drives a single ManagedDevice over each listed device in turn. Hooks carry
 * per-device progress to stderr, and the results come back as name and result pairs for the stdout
 * summary.
 */
#include "cli/fleet_load_command.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <string_view>
#include <utility>

#include "cli/cli_command.h"
#include "cli/managed_device.h"
#include "cli/management_commands.h"
#include "management/configuration_load.h"
#include "cli/stderr_prompter.h"
#include "common/atomic_file.h"

namespace quenda {

bool namesConfigurationFile(const std::string& argument)
{
    constexpr std::string_view kExtension = ".cnf";
    if (argument.size() < kExtension.size())
        return false;
    // Compares the last four characters, lowercased, with the extension: "site.CnF" and ".cnf"
    // match, "site.cnfx" does not.
    return std::equal(kExtension.begin(), kExtension.end(), argument.end() - static_cast<long>(kExtension.size()),
                      [](char expected, char given) {
                          return expected == std::tolower(static_cast<unsigned char>(given));
                      });
}

int runFleetLoad(CliContext& context, const std::vector<std::string>& positional)
{
    if (positional.size() < 2)
        throw CliUsageError{"load FILE.CNF needs at least one DEVICE"};
    // Nothing is sent to any device when the file cannot be read.
    const auto text = readWholeFile(configurationFilePath(context, positional.front()));
    if (!text) {
        ConfigurationFileOperations::reportUnreadable(context.prompter, configurationFilePath(context, positional.front()));
        return kExitFailed;
    }
    const std::vector<std::string> devices(positional.begin() + 1, positional.end());
    ManagedDevice device(context);
    FleetLoadHooks hooks;
    // --user and the password answer the first prompt of every device.
    hooks.beforeDevice = [&context](const std::string&) { context.prompter.offerGivenCredentialsAgain(); };
    // Flushed after each device so progress shows while the next device is still being loaded.
    hooks.deviceDone = [&context](size_t done, size_t count, const std::string& name, DeviceWriteResult result) {
        context.err << done << '/' << count << ' ' << name << ' ' << deviceWriteResultText(result) << '\n';
        context.err.flush();
    };
    hooks.refusedReboot = refusedRebootNote(context);
    const std::string fileName = std::filesystem::path(positional.front()).filename().string();
    const auto results = loadIntoFleet(device, devices, {*text, fileName}, hooks);
    context.out << "device\tresult\n";
    for (const auto& [name, result] : results)
        context.out << name << '\t' << deviceWriteResultText(result) << '\n';
    return allWritten(results) ? kExitDone : kExitFailed;
}

}  // namespace quenda
