/*
 * Entry point of the command-line program. Global options come before the command name and are
 * handled first. The command is then looked up in the cliCommands table, the working folder is
 * checked, and the credential answers are taken from the arguments and the environment. The
 * settings, shared state and device inventory are built in the working folder and handed to the
 * command in a CliContext. runCli turns any exception that escapes into a message and the failed
 * status, and shutdown steps the command registered run only after it returns normally.
 */
#include "cli/cli_app.h"

#include <algorithm>
#include <exception>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <ostream>
#include <span>

#include "cli/cli_command.h"
#include "cli/prompt_options.h"
#include "cli/stderr_prompter.h"
#include "cli/terminal_text.h"
#include "common/console_state.h"
#include "common/secret_memory.h"
#include "inventory/device_inventory.h"
#include "settings/console_settings.h"

namespace quenda {

namespace {

constexpr std::string_view kProgram = "quenda";

constexpr auto kPasswordVariable = "QUENDA_PASSWORD";

// The password of the environment, taken out of it so that no program this one starts
// inherits it.
std::optional<std::string> takeEnvironmentPassword()
{
    const char* value = std::getenv(kPasswordVariable);
    if (!value)
        return std::nullopt;
    // The value is copied before unsetenv, because the pointer from getenv may not stay valid once
    // the environment changes.
    std::optional<std::string> password(value);
    ::unsetenv(kPasswordVariable);
    return password;
}

void printUsage(std::ostream& stream)
{
    stream << "usage: " << kProgram << " [--dir DIR] COMMAND [ARGUMENTS]\n"
           << "       " << kProgram << " --help | --version\n\n"
           << "Manages serial device servers from the command line; works on the files of the\n"
           << "working directory DIR (default: the current directory).\n\n"
           << "Commands:\n";
    for (const CliCommand& command : cliCommands())
        stream << "  " << command.name << ' ' << command.usage << "\n      " << command.summary << '\n';
    stream << "\nEvery command also takes --yes (answer its questions Yes), --reboot (reboot after a set),\n"
           << "--trust-moved (send stored credentials to an address that only a location report gave)\n"
           << "and the credentials options --user U, --password P, --password-file FILE.\n"
           << "\nExit status: 0 done, 1 the operation failed, 2 bad usage.\n";
}

void printCommandUsage(std::ostream& stream, const CliCommand& command)
{
    stream << "usage: " << kProgram << " [--dir DIR] " << command.name;
    // A command with an empty usage shows only its name.
    if (!command.usage.empty())
        stream << ' ' << command.usage;
    stream << '\n';
}

bool asksForHelp(std::span<const std::string> arguments)
{
    // --help or -h anywhere among the command's arguments asks for that command's help.
    return std::any_of(arguments.begin(), arguments.end(),
                       [](const std::string& argument) { return argument == "--help" || argument == "-h"; });
}

const CliCommand* findCommand(std::string_view name)
{
    for (const CliCommand& command : cliCommands())
        if (command.name == name)
            return &command;
    return nullptr;
}

// What is wrong and the program's usage line; the whole help is one --help away.
int usageError(std::ostream& err, const std::string& message)
{
    err << kProgram << ": " << message << '\n'
        << "usage: " << kProgram << " [--dir DIR] COMMAND [ARGUMENTS]   (" << kProgram << " --help lists the commands)\n";
    return kExitUsage;
}

}  // namespace

namespace {

int runGuardedCli(const std::vector<std::string>& givenArguments, std::ostream& rawOut, std::ostream& rawErr,
                  std::istream& in, bool interactive, bool errIsTerminal, bool outIsTerminal)
{
    TerminalStream shownOut(rawOut, outIsTerminal);
    TerminalStream shownErr(rawErr, errIsTerminal);
    std::ostream& out = shownOut.stream();
    std::ostream& err = shownErr.stream();
    const std::vector<std::string> arguments = splitOptionValues(givenArguments);
    std::string directory = ".";
    size_t next = 0;
    // Only options before the command name are global; the loop stops at the first argument that
    // does not start with "--". Example: "quenda --dir lab show x" sets directory to "lab" and
    // finds the command at index 2. When --dir is repeated, the last one wins.
    while (next < arguments.size() && arguments[next].rfind("--", 0) == 0) {
        if (arguments[next] == "--help" || arguments[next] == "-h") {
            printUsage(out);
            return kExitDone;
        }
        if (arguments[next] == "--version") {
            out << kProgram << ' ' << QUENDA_VERSION << '\n';
            return kExitDone;
        }
        if (arguments[next] != "--dir")
            return usageError(err, "unknown option " + arguments[next]);
        if (next + 1 >= arguments.size())
            return usageError(err, "--dir needs a folder");
        directory = arguments[next + 1];
        next += 2;
    }
    if (next >= arguments.size())
        return usageError(err, "no command given");
    const CliCommand* command = findCommand(arguments[next]);
    if (!command)
        return usageError(err, "unknown command " + arguments[next]);
    // Help for a command is printed before the folder is checked, so it works in any folder.
    if (asksForHelp(std::span(arguments).subspan(next + 1))) {
        printCommandUsage(out, *command);
        out << "\n" << command->summary << '\n';
        return kExitDone;
    }
    std::error_code folderError;
    if (!std::filesystem::is_directory(directory, folderError)) {
        // A failure other than "not found" is reported with the system's message.
        if (folderError && folderError != std::errc::no_such_file_or_directory)
            return usageError(err, "cannot use the folder " + directory + ": " + folderError.message());
        return usageError(err, "no such folder " + directory);
    }

    std::vector<std::string> commandArguments(arguments.begin() + static_cast<long>(next) + 1, arguments.end());
    PromptAnswers answers;
    try {
        // The password leaves the environment even when no command uses it. The copy is wiped once
        // the answers are built, but it is not wiped on the exception path.
        std::optional<std::string> environment = takeEnvironmentPassword();
        answers = takePromptAnswers(commandArguments, environment);
        if (environment)
            wipeSecret(*environment);
    } catch (const PasswordFileError& error) {
        err << kProgram << ' ' << command->name << ": cannot read the password file " << error.path << '\n';
        return kExitUsage;
    }
    // Only an interactive run lets the prompter read the terminal through the standard input
    // descriptor; otherwise it gets -1.
    StderrPrompter prompter(std::move(answers), err, in, interactive, interactive ? STDIN_FILENO : -1);
    std::error_code noCurrent;
    const std::filesystem::path absolute = std::filesystem::absolute(directory, noCurrent);
    // If the current folder cannot be found, the given path is used as written, normalized.
    WorkingDirectory workingDirectory((noCurrent ? std::filesystem::path(directory) : absolute).lexically_normal().string());
    const std::filesystem::path started = std::filesystem::current_path(noCurrent);
    // The folder the program started in is recorded before makeCurrent changes the current folder.
    // If it cannot be found, the working folder stands in for it.
    const std::string invocationDirectory = noCurrent ? workingDirectory.path() : started.string();
    workingDirectory.makeCurrent();
    // The command line's own composition: the settings, the shared flags and the device table.
    ConsoleSettings settings(workingDirectory.filePath("settings.txt"), prompter);
    settings.read();
    ConsoleState state;
    DeviceInventory inventory(workingDirectory, prompter, state);
    std::vector<std::function<void()>> shutdownSteps;
    // The last member collects shutdown steps the command registers; they run in registration
    // order.
    CliContext context{inventory,         prompter,
                       out,               err,
                       invocationDirectory, errIsTerminal,
                       &in,               rawErr,
                       workingDirectory,  settings,
                       inventory.deviceList(), inventory.devices(),
                       state,
                       [&shutdownSteps](std::function<void()> step) { shutdownSteps.push_back(std::move(step)); }};
    try {
        int status = command->run(context, commandArguments);
        // Shutdown steps run only when the command returns; a thrown usage error skips them.
        for (const auto& step : shutdownSteps)
            step();
        // A file that exists but could not be read was reported and kept: the run failed.
        if (status == kExitDone && prompter.reportedUnreadableFile())
            status = kExitFailed;
        return status;
    } catch (const CliUsageError& error) {
        err << kProgram << ' ' << command->name << ": " << error.message << '\n';
        printCommandUsage(err, *command);
        return kExitUsage;
    }
}

}  // namespace

int runCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, std::istream& in,
           bool interactive, bool errIsTerminal, bool outIsTerminal)
{
    // The last resort: whatever a command throws ends the run with a message, not an abort.
    try {
        return runGuardedCli(arguments, out, err, in, interactive, errIsTerminal, outIsTerminal);
    } catch (const std::exception& error) {
        // The exception's own text names the failure.
        err << kProgram << ": " << error.what() << '\n';
    } catch (...) {
        err << kProgram << ": the command ended with an unexpected failure\n";
    }
    // The flush puts the message out before the failed status is returned.
    err.flush();
    return kExitFailed;
}

}  // namespace quenda
