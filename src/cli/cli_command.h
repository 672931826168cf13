#pragma once

#include <functional>
#include <optional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quenda {

class DeviceInventory;
class ConsoleSettings;
class DeviceList;
class DeviceTable;
class StderrPrompter;
class WorkingDirectory;
struct ConsoleState;

// What a command of the `quenda` program gets to work with.
struct CliContext {
    // The device table with its credential slots and flows.
    DeviceInventory& inventory;
    // Message boxes, questions and password prompts, on stderr.
    StderrPrompter& prompter;
    std::ostream& out;
    std::ostream& err;
    // The directory the program was started in: file arguments are relative to it.
    std::string invocationDirectory;
    // Standard error is a terminal: progress lines may be rewritten in place there.
    bool errIsTerminal = false;
    // Standard input, for commands that read text from it.
    std::istream* in = nullptr;
    // Standard error unescaped, for the program's own lines rewritten in place on a terminal.
    std::ostream& progressErr;
    // The parts of the console the commands work with.
    const WorkingDirectory& directory;
    ConsoleSettings& settings;
    DeviceList& deviceList;
    DeviceTable& devices;
    ConsoleState& state;
    // Runs the step when the program ends (before it exits with the command's status).
    std::function<void(std::function<void()> step)> addShutdownStep;
};

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Thrown by a command for bad usage; the program prints the message and the command's usage
// and exits with status 2.
struct CliUsageError {
    std::string message;
};

struct CliCommand {
    std::string_view name;
    std::string_view usage;    // the arguments after the command name
    std::string_view summary;
    std::function<int(CliContext&, std::span<const std::string> arguments)> run;
};

// Every command of the program, in the order --help lists them.
std::span<const CliCommand> cliCommands();

// The arguments with every "--name=value" written as "--name" and "value", so that each option
// takes both forms.
std::vector<std::string> splitOptionValues(const std::vector<std::string>& arguments);

// Arguments of one command: options (--name or --name VALUE) and positional arguments.
class CliArguments final {
public:
    // valueOptions take the next argument as their value; flagOptions stand alone.
    CliArguments(std::span<const std::string> arguments, std::span<const std::string_view> valueOptions,
                 std::span<const std::string_view> flagOptions);

    bool has(std::string_view option) const;
    std::optional<std::string> value(std::string_view option) const;
    // Every value given to a value option that may be repeated, in the order given.
    std::vector<std::string> values(std::string_view option) const;
    const std::vector<std::string>& positional() const { return m_positional; }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_options;
    std::vector<std::string> m_positional;
};

}  // namespace quenda
