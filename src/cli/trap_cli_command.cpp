/*
 * Runs the trap receiver from the command line until --count records are printed, --for runs out,
 * or SIGINT or SIGTERM arrives. TrapService is built over the device table, working directory and
 * prompter. Its receiver's signals feed lambdas on a local event loop. These print record batches
 * to the output, report skipped and dropped records on the error stream, and quit the loop once
 * the count is reached. After the loop the receiver is stopped and the exit status reflects
 * whether logging failed.
 */
#include "cli/trap_cli_command.h"
#include "cli/text_output.h"

#include <QEventLoop>
#include <QTimer>

#include <array>
#include <climits>
#include <ostream>

#include "traps/trap_port_probe.h"
#include "cli/cli_command.h"
#include "cli/stop_signals.h"
#include "cli/inventory_commands.h"
#include "cli/stderr_prompter.h"
#include "common/working_directory.h"
#include "inventory/device_table.h"
#include "settings/console_settings.h"
#include "traps/trap_service.h"

namespace quenda {

namespace {

constexpr std::array<std::string_view, 2> kValueOptions{"--count", "--for"};

// A positive number no larger than the most the option can mean; 0 when it is not given.
double numberOption(const CliArguments& parsed, std::string_view option, double most)
{
    const auto text = parsed.value(option);
    if (!text)
        return 0;
    double value = 0;
    try {
        size_t used = 0;
        // stod must use the whole text, so "5s" leaves value 0. Empty or out-of-range text throws,
        // is caught, and also leaves 0. Zero, negatives and NaN are refused below, since !(value >
        // 0) is true for NaN.
        value = std::stod(*text, &used);
        if (used != text->size())
            value = 0;
    } catch (const std::exception&) {
    }
    if (!(value > 0))
        throw CliUsageError{std::string(option) + " needs a positive number"};
    // The limit is printed truncated to a whole number.
    if (value > most)
        throw CliUsageError{std::string(option) + " takes at most " + std::to_string(static_cast<long long>(most))};
    return value;
}

// The run time in milliseconds for a timer, which holds an int.
constexpr double kMostSeconds = INT_MAX / 1000;
// Counts are cast to long long, and this limit keeps that cast in range.
constexpr double kMostTraps = 1e15;

}  // namespace

int runTrapsCommand(CliContext& context, std::span<const std::string> arguments)
{
    const CliArguments parsed(arguments, kValueOptions, {});
    if (!parsed.positional().empty())
        throw CliUsageError{"traps takes no arguments"};
    // Fractions are truncated, so 2.9 allows 2 records; an absent option gives 0, meaning no
    // limit.
    const auto count = static_cast<long long>(numberOption(parsed, "--count", kMostTraps));
    const double seconds = numberOption(parsed, "--for", kMostSeconds);
    openDeviceTable(context);

    TrapService service(context.devices, context.directory, context.prompter,
                        TrapReceiverOptions{0, std::chrono::milliseconds(0)});
    QEventLoop loop;
    // printed and text are captured by reference in the lambda and live until the function
    // returns.
    long long printed = 0;
    std::string text;
    QObject::connect(&service.receiver(), &TrapReceiver::trapsReceived, &loop,
                     [&](const std::vector<TrapRecord>& records) {
                         // text is reused for each batch. Records past the count are left out of
                         // it, and the loop quits once the count is reached.
                         text.clear();
                         for (const TrapRecord& record : records) {
                             if (count > 0 && printed >= count)
                                 break;
                             appendWithoutCarriageReturns(text, record.text);
                             ++printed;
                         }
                         // Flushed per batch so that a reader on a pipe sees records as they
                         // arrive.
                         context.out << text << std::flush;
                         if (count > 0 && printed >= count)
                             loop.quit();
                     });
    QObject::connect(&service.receiver(), &TrapReceiver::recordsSkipped, &loop, [&](quint64 skipped) {
        context.err << skipped << " trap records logged but not printed: output too slow" << std::endl;
    });
    QObject::connect(&service.receiver(), &TrapReceiver::trapsDropped, &loop, [&](quint64 total) {
        context.err << "Traps dropped so far: " << total << std::endl;
    });
    // The community is taken from the settings line at SettingTrapCommunity.
    const QString community = QString::fromStdString(context.settings.lines()[SettingTrapCommunity]);
    if (!service.start(community))
        return kExitFailed;
    context.err << "Listening for traps on UDP port " << trapPort() << ", receive buffer "
                << service.receiver().receiveBufferBytes() << " bytes" << std::endl;

    {
        // Ctrl+C and SIGTERM end the loop, so the last records are still printed and flushed.
        const StopSignals stopSignals(loop);
        // Without the pipe, a signal would end the process before the last records are printed, so
        // the command refuses to run.
        if (!stopSignals.armed())
            return kExitFailed;
        // seconds times 1000 fits an int because kMostSeconds is INT_MAX / 1000; --for 1.5 sets a
        // 1500 ms timer.
        if (seconds > 0)
            QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Reached after the StopSignals scope has closed, so the earlier signal handlers are back
    // while the receiver stops.
    service.receiver().stop();
    context.err << "Traps dropped: " << service.receiver().droppedCount() << std::endl;
    // A logging failure fails the run even when every record was printed.
    return service.receiver().logFailed() ? kExitFailed : kExitDone;
}

}  // namespace quenda
