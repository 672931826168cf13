#include "cli/management_commands.h"

#include <array>
#include <ostream>

#include "app/console.h"
#include "cli/cli_command.h"
#include "cli/managed_device.h"
#include "cli/stderr_prompter.h"
#include "config/configuration_file_operations.h"
#include "config/value_entry.h"

#include <filesystem>

namespace quenda {

namespace {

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
    if (arguments.positional().empty())
        throw CliUsageError{"no DEVICE given"};
    return arguments.positional().front();
}

// Marks one row of the configuration list with a new value, as editing it in the window
// does. Returns an error text, or an empty text when the value was taken.
std::string applyAssignment(ManagementSession& session, const std::string& assignment)
{
    const size_t equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0)
        return "not ID=VALUE: " + assignment;
    const std::string identifier = assignment.substr(0, equals);
    const std::string typed = assignment.substr(equals + 1);
    ConfigurationListModel& list = session.configurationList();
    const int modelRow = session.parameters().findRowByIdentifier(identifier);
    const int displayRow = modelRow - list.firstModelRow();
    if (modelRow < 0 || displayRow < 0 || displayRow >= list.displayRowCount())
        return "the device has no parameter " + identifier;
    const ValueNames& names = list.valueNames(displayRow);
    if (!names.enumeration.empty()) {
        for (const NamedValue& choice : names.enumeration) {
            if (choice.name == typed) {
                list.markModified(displayRow);
                list.setValueByDisplayRow(displayRow, QString::fromStdString(typed));
                return {};
            }
        }
        std::string choices;
        for (const NamedValue& choice : names.enumeration)
            choices += (choices.empty() ? "" : ", ") + choice.name;
        return identifier + " takes one of: " + choices;
    }
    if (list.accessCode(displayRow) != AccessCode::ReadWrite)
        return identifier + " cannot be changed";
    const std::string unit = session.parameters().record(modelRow).unit;
    list.markModified(displayRow);
    list.setValueByDisplayRow(displayRow, QString::fromStdString(committedValueText(typed, unit)));
    return {};
}

bool anyRowModified(ConfigurationListModel& list)
{
    for (int row = 0; row < list.displayRowCount(); ++row)
        if (list.isModified(row))
            return true;
    return false;
}

// FILE relative to where the program was started; ".CNF" added when the name has no ".".
std::string configurationFilePath(const CliContext& context, const std::string& file)
{
    std::filesystem::path path(file);
    if (path.filename().string().find('.') == std::string::npos)
        path += ".CNF";
    return path.is_absolute() ? path.string() : (std::filesystem::path(context.invocationDirectory) / path).string();
}

std::pair<std::string, std::string> deviceAndFile(const CliArguments& arguments, const char* command)
{
    if (arguments.positional().size() != 2)
        throw CliUsageError{std::string(command) + " takes DEVICE and FILE"};
    return {arguments.positional()[0], arguments.positional()[1]};
}

}  // namespace

int runGetCommand(CliContext& context, std::span<const std::string> rawArguments)
{
    constexpr std::array<std::string_view, 2> kValueOptions{"--class", "--port"};
    const CliArguments arguments(rawArguments, kValueOptions, {});
    const std::string& deviceName = deviceArgument(arguments);
    if (arguments.positional().size() > 1)
        throw CliUsageError{"get takes one DEVICE"};
    const auto classOption = arguments.value("--class");
    const auto portOption = arguments.value("--port");
    if (portOption && !classOption)
        throw CliUsageError{"--port needs --class"};
    const int classEntry = classOption ? parseNumber(*classOption, "--class") : 0;
    const int port = portOption ? parseNumber(*portOption, "--port") : 0;

    ManagedDevice device(context);
    if (!device.select(deviceName) || !device.readConfiguration())
        return kExitFailed;
    ManagementSession& session = device.session();
    if (classOption) {
        if (classEntry >= session.parameters().classFilterEntryCount())
            throw CliUsageError{"no class filter entry " + std::to_string(classEntry)};
        session.configurationList().showClassEntry(classEntry);
        device.run(Operation::Get, classEntry);
        if (portOption && port > 0) {
            session.builder().setPortMode(true);
            session.configurationList().showPort(classEntry, port);
            device.run(Operation::Get, port);
            session.builder().setPortMode(false);
        }
    }
    device.printConfiguration();
    return device.lastGetSucceeded() ? kExitDone : kExitFailed;
}

int runSetCommand(CliContext& context, std::span<const std::string> rawArguments)
{
    const CliArguments arguments(rawArguments, {}, {});
    const std::string& deviceName = deviceArgument(arguments);
    if (arguments.positional().size() < 2)
        throw CliUsageError{"set needs at least one ID=VALUE"};

    ManagedDevice device(context);
    if (!device.select(deviceName) || !device.readConfiguration())
        return kExitFailed;
    ManagementSession& session = device.session();
    for (size_t i = 1; i < arguments.positional().size(); ++i) {
        const std::string error = applyAssignment(session, arguments.positional()[i]);
        if (!error.empty()) {
            context.prompter.showMessage("Error", error, MessageIcon::Error);
            return kExitFailed;
        }
    }
    const bool sent = device.run(Operation::Set);
    const bool written = sent && !session.engine().setUnanswered() && !anyRowModified(session.configurationList());
    device.printConfiguration();
    return written ? kExitDone : kExitFailed;
}

int runSaveCommand(CliContext& context, std::span<const std::string> rawArguments)
{
    const CliArguments arguments(rawArguments, {}, {});
    const auto [deviceName, file] = deviceAndFile(arguments, "save");
    ManagedDevice device(context);
    if (!device.select(deviceName) || !device.readConfiguration())
        return kExitFailed;
    ConfigurationFileOperations files(device.session().configurationList(), context.prompter);
    const bool saved = files.saveConfiguration(context.console.selectedDevice(),
                                               context.console.devices().selectedRow(),
                                               configurationFilePath(context, file));
    return saved ? kExitDone : kExitFailed;
}

int runLoadCommand(CliContext& context, std::span<const std::string> rawArguments)
{
    const CliArguments arguments(rawArguments, {}, {});
    const auto [deviceName, file] = deviceAndFile(arguments, "load");
    ManagedDevice device(context);
    if (!device.select(deviceName) || !device.readConfiguration())
        return kExitFailed;
    ManagementSession& session = device.session();
    ConfigurationFileOperations files(session.configurationList(), context.prompter);
    if (!files.loadConfiguration(context.console.selectedDevice(), configurationFilePath(context, file)))
        return kExitFailed;
    const bool sent = device.run(Operation::Set);
    const bool written = sent && !session.engine().setUnanswered() && !anyRowModified(session.configurationList());
    device.printConfiguration();
    return written ? kExitDone : kExitFailed;
}

int runRebootCommand(CliContext& context, std::span<const std::string> rawArguments)
{
    const CliArguments arguments(rawArguments, {}, {});
    const std::string& deviceName = deviceArgument(arguments);
    if (arguments.positional().size() > 1)
        throw CliUsageError{"reboot takes one DEVICE"};
    ManagedDevice device(context);
    if (!device.select(deviceName) || !device.readConfiguration())
        return kExitFailed;
    ManagementSession& session = device.session();
    if (!device.run(Operation::Reboot))
        return kExitFailed;
    return session.engine().rebootUnanswered() ? kExitFailed : kExitDone;
}

}  // namespace quenda
