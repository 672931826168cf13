/*
 * Implements the single-device commands get, set, save, load and reboot, plus helpers shared with
 * the fleet load. Each command parses and checks its arguments first, throwing CliUsageError
 * before any device work. A ManagedDevice then selects the device and reads its configuration, and
 * the command reads, marks, writes, saves or reboots through that driver's session. Exit status is
 * kExitDone only when every step succeeded, and load hands a first argument ending in .CNF to
 * runFleetLoad.
 */
#include "cli/management_commands.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <ostream>

#include "common/console_state.h"
#include "inventory/device_inventory.h"
#include "cli/assign_command.h"
#include "cli/assignment.h"
#include "cli/cli_command.h"
#include "management/configuration_json.h"
#include "cli/fleet_load_command.h"
#include "cli/managed_device.h"
#include "cli/stderr_prompter.h"
#include "config/configuration_file_operations.h"
#include "config/configuration_file.h"
#include "config/port_rows.h"
#include "management/configuration_edit.h"
#include "management/reboot_follow.h"
#include "common/atomic_file.h"

#include <filesystem>
#include <functional>

namespace quenda {

namespace {

// std::stoi's exceptions are swallowed so every bad input gives the same usage message; the whole
// text must be used and the value must not be negative: "12" gives 12, while "12a" and "-1" are
// refused.
int parseNumber(const std::string& text, const char* option)
{
    try {
        size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used == text.size() && value >= 0)
            return value;
    } catch (...) {
    }
    throw CliUsageError{std::string(option) + " needs a number"};
}

const std::string& deviceArgument(const CliArguments& arguments)
{
    // The first positional argument is the device; callers check for extra positional arguments
    // afterwards.
    if (arguments.positional().empty())
        throw CliUsageError{"no DEVICE given"};
    return arguments.positional().front();
}

// Marks one row of the configuration list with a new value, as editing it in the window
// does. Returns an error text, or an empty text when the value was taken.
std::string applyAssignment(ManagementSession& session, const std::string& assignment)
{
    const std::optional<Assignment> parsed = parseAssignment(assignment);
    if (!parsed)
        return "not ID=VALUE: " + assignment;
    return markNewValue(session, parsed->identifier, parsed->value);
}

// The class filter entry named by its index or by its text as the class filter shows it.
int classEntryOf(const ParameterModel& parameters, const std::string& option)
{
    // An entry's text is tried before its index, so an entry whose text is "2" wins over entry
    // number 2.
    const std::vector<std::string>& entries = parameters.classFilterEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == option)
            return static_cast<int>(i);
    int entry = -1;
    // Only a whole non-negative number below the entry count is taken as an index.
    const auto [end, error] = std::from_chars(option.data(), option.data() + option.size(), entry);
    if (error == std::errc() && end == option.data() + option.size() && entry >= 0 &&
        entry < parameters.classFilterEntryCount())
        return entry;
    // The usage error lists every entry with its index so the user can pick one.
    std::string known;
    for (size_t i = 0; i < entries.size(); ++i)
        known += "\n  " + std::to_string(i) + "  " + entries[i];
    throw CliUsageError{"no class filter entry " + option + "; the device has:" + known};
}

int portCountOf(const DeviceRow* device)
{
    try {
        // No selected row, or a port count field that does not begin with a number, counts as 0,
        // meaning the port count is unknown.
        return device ? std::stoi(device->field(ColPortCount)) : 0;
    } catch (...) {
        return 0;
    }
}

std::pair<std::string, std::string> deviceAndFile(const CliArguments& arguments, const char* command)
{
    if (arguments.positional().size() != 2)
        throw CliUsageError{std::string(command) + " takes DEVICE and FILE"};
    // An empty name, or one ending in a folder, would give a hidden ".CNF" file.
    const std::string& file = arguments.positional()[1];
    // filename() is empty for "dir/", so that form is refused along with an empty name.
    if (file.empty() || std::filesystem::path(file).filename().empty())
        throw CliUsageError{std::string(command) + " needs a FILE name"};
    return {arguments.positional()[0], file};
}

}  // namespace

std::function<void()> refusedRebootNote(CliContext& context)
{
    // The note captures the context by reference, so it must not be called after the context is
    // gone.
    return [&context] {
        context.err << "quenda: the device refused the reboot request with the credentials it was sent; "
                       "the device was not rebooted\n";
    };
}

std::string configurationFilePath(const CliContext& context, const std::string& file)
{
    const std::filesystem::path path(withConfigurationExtension(file));
    // A relative name resolves against the context's invocation directory; an absolute path is
    // kept as given.
    return path.is_absolute() ? path.string() : (std::filesystem::path(context.invocationDirectory) / path).string();
}

int runGetCommand(CliContext& context, std::span<const std::string> rawArguments)
{
    constexpr std::array<std::string_view, 2> kValueOptions{"--class", "--port"};
    constexpr std::array<std::string_view, 1> kFlags{"--json"};
    const CliArguments arguments(rawArguments, kValueOptions, kFlags);
    // Taken before the count check, so a command with no positional argument gives "no DEVICE
    // given".
    const std::string& deviceName = deviceArgument(arguments);
    if (arguments.positional().size() > 1)
        throw CliUsageError{"get takes one DEVICE"};
    const auto classOption = arguments.value("--class");
    const auto portOption = arguments.value("--port");
    if (portOption && !classOption)
        throw CliUsageError{"--port needs --class"};
    // Checked before connecting; 0 is accepted and reads the class without any port.
    const int port = portOption ? parseNumber(*portOption, "--port") : 0;

    ManagedDevice device(context);
    if (!device.select(deviceName) || !device.readConfiguration())
        return kExitFailed;
    ManagementSession& session = device.session();
    if (classOption) {
        const int classEntry = classEntryOf(session.parameters(), *classOption);
        const std::string& className = session.parameters().classFilterEntries()[static_cast<size_t>(classEntry)];
        if (portOption && !classHasPorts(className))
            throw CliUsageError{"--port: the class \"" + className + "\" has no ports"};
        // The ports are those the definition lays out in the class, and no more than the device
        // table's port count where it knows one (a Quick Connect row does not).
        const ParameterModel& parameters = session.parameters();
        // The class spans the rows between its boundary and the next one: if it spans 48 rows and
        // kRowsPerPort were 6, the definition lays out 8 ports, and a device table count of 4
        // lowers that to 4.
        const int classRows = parameters.classFilterBoundary(classEntry + 1) - parameters.classFilterBoundary(classEntry);
        int portCount = std::max(0, classRows) / kRowsPerPort;
        if (const int known = portCountOf(context.devices.selectedDevice()); known > 0)
            portCount = std::min(portCount, known);
        if (portOption && port > portCount)
            throw CliUsageError{"--port: the device has no port " + *portOption + " (it has " +
                                std::to_string(portCount) + ")"};
        session.configurationList().showClassEntry(classEntry);
        if (!device.run(Operation::Get, classEntry) || !device.lastGetSucceeded())
            return kExitFailed;
        if (portOption && port > 0) {
            // Port mode is on only around the port read, and it is turned off before a failed read
            // returns.
            session.setPortMode(true);
            session.configurationList().showPort(classEntry, port);
            const bool read = device.run(Operation::Get, port) && device.lastGetSucceeded();
            session.setPortMode(false);
            if (!read)
                return kExitFailed;
        }
    }
    if (arguments.has("--json"))
        writeJson(context.out, "configuration", configurationRowsJson(device.configurationLines()));
    else
        device.printConfiguration();
    return kExitDone;
}

namespace {

int exitStatusOf(DeviceWriteResult result)
{
    // Only a written result counts as success; any other result, Cancelled included, gives
    // kExitFailed.
    return result == DeviceWriteResult::Written ? kExitDone : kExitFailed;
}

}  // namespace

int runSetCommand(CliContext& context, std::span<const std::string> rawArguments)
{
    const CliArguments arguments(rawArguments, {}, {});
    const std::string& deviceName = deviceArgument(arguments);
    if (arguments.positional().size() < 2)
        throw CliUsageError{"set needs at least one ID=VALUE"};
    // Every assignment's syntax is checked before the device is contacted, so one malformed
    // argument means nothing is sent.
    for (size_t i = 1; i < arguments.positional().size(); ++i)
        if (const std::string problem = assignmentSyntaxProblem(arguments.positional()[i]); !problem.empty())
            throw CliUsageError{problem};

    ManagedDevice device(context);
    if (!device.select(deviceName) || !device.readConfiguration())
        return kExitFailed;
    // Assignments are marked in order; the first rejected one stops the command before anything is
    // written.
    for (size_t i = 1; i < arguments.positional().size(); ++i) {
        const std::string error = applyAssignment(device.session(), arguments.positional()[i]);
        if (!error.empty()) {
            context.prompter.showMessage("Error", error, MessageIcon::Error);
            return kExitFailed;
        }
    }
    // Taken before the write, so the lines printed are the marked set as it was sent.
    const std::vector<ConfigurationLine> sent = device.markedConfigurationLines();
    const DeviceWriteResult result = writeMarkedRows(device, refusedRebootNote(context));
    // A cancelled write prints nothing; any other result still prints the lines.
    if (result != DeviceWriteResult::Cancelled)
        device.printLines(sent);
    return exitStatusOf(result);
}

int runSaveCommand(CliContext& context, std::span<const std::string> rawArguments)
{
    const CliArguments arguments(rawArguments, {}, {});
    const auto [deviceName, file] = deviceAndFile(arguments, "save");
    ManagedDevice device(context);
    if (!device.select(deviceName) || !device.readConfiguration())
        return kExitFailed;
    ConfigurationFileOperations files(device.session().configurationList(), context.prompter);
    // Saved with the selected row, as select left it, to the path resolved from FILE.
    const bool saved = files.saveConfiguration(context.devices.selectedDevice(),
                                               context.devices.selectedRow(),
                                               configurationFilePath(context, file));
    return saved ? kExitDone : kExitFailed;
}

int runLoadCommand(CliContext& context, std::span<const std::string> rawArguments)
{
    const CliArguments arguments(rawArguments, {}, {});
    // A first argument ending in .CNF, in any letter case, always takes the fleet form FILE.CNF
    // DEVICE....
    if (!arguments.positional().empty() && namesConfigurationFile(arguments.positional().front()))
        return runFleetLoad(context, arguments.positional());
    const auto [deviceName, file] = deviceAndFile(arguments, "load");
    const std::string path = configurationFilePath(context, file);
    const FileRead read = readUserFile(path);
    // The file is read before any device is contacted; a missing path, a non-regular file and
    // other read errors each get their own reason text.
    if (read.status != FileReadStatus::Read) {
        const std::string reason = read.status == FileReadStatus::Missing      ? "No such file or directory"
                                   : read.status == FileReadStatus::NotRegular ? "it is " + fileKindText(path)
                                                                                : read.reason();
        context.prompter.showFailure("", std::string(ConfigurationFileOperations::kFileOpenError), MessageIcon::None,
                                     path + ": " + reason);
        return kExitFailed;
    }
    ManagedDevice device(context);
    std::vector<ConfigurationLine> sent;
    // The file goes in whole, with its bare file name; sent receives the lines written.
    const DeviceWriteResult result =
        loadConfigurationInto(device, deviceName, {read.content, std::filesystem::path(path).filename().string()},
                              LoadScope::WholeFile, &sent, refusedRebootNote(context));
    if (result != DeviceWriteResult::Cancelled)
        device.printLines(sent);
    return exitStatusOf(result);
}

int runRebootCommand(CliContext& context, std::span<const std::string> rawArguments)
{
    constexpr std::array<std::string_view, 1> kFlags{"--wait"};
    const CliArguments arguments(rawArguments, {}, kFlags);
    const std::string& deviceName = deviceArgument(arguments);
    if (arguments.positional().size() > 1)
        throw CliUsageError{"reboot takes one DEVICE"};
    ManagedDevice device(context);
    if (!device.select(deviceName) || !device.readConfiguration())
        return kExitFailed;
    // Both exist only with --wait and are made before the reboot runs, so the follow is in place
    // when the device goes down.
    std::unique_ptr<RebootFollow> follow;
    std::unique_ptr<RebootFollowOutcome> followed;
    if (arguments.has("--wait")) {
        follow = std::make_unique<RebootFollow>(
            device.session().engine(),
            [&context]() -> std::optional<FollowTarget> {
                const DeviceRow* row = context.devices.selectedDevice();
                return row ? std::optional(followTargetOf(*row)) : std::nullopt;
            },
            returnWatchTimingsFromEnvironment());
        followed = std::make_unique<RebootFollowOutcome>(*follow);
    }
    if (!device.run(Operation::Reboot))
        return kExitFailed;
    // A reboot that ran but got no answer counts as failure, even without --wait.
    if (device.outcomeOf(Operation::Reboot) != OperationOutcome::Answered)
        return kExitFailed;
    // Without --wait, an answered reboot succeeds; with it, the result is that of waiting for the
    // device to come back, with stderr given to the wait.
    return !followed || followed->wait(context.err) ? kExitDone : kExitFailed;
}

}  // namespace quenda
