/*
 * Runs the device monitor from the command line and also serves one-poll port lookups. Both paths
 * select a ManagedDevice, pass startMonitor's checks, then block in waitForCycles on a local Qt
 * event loop. That loop counts the engine's completed port-status polls until enough cycles end,
 * an operation goes unanswered or a deadline fires. The starter is stopped afterwards. The command
 * prints the monitor table as tab-separated text or JSON, and the lookup reads one row.
 */
#include "cli/monitor_cli_command.h"

#include <QEventLoop>
#include <QTimer>

#include <charconv>
#include <ostream>

#include "common/console_state.h"
#include "inventory/device_inventory.h"
#include "cli/cli_command.h"
#include "management/configuration_json.h"
#include "cli/managed_device.h"
#include "cli/stderr_prompter.h"
#include "monitor/monitor_starter.h"

namespace quenda {

namespace {

// The poll cycles end by the engine's own timers; the command gives up waiting only when
// this much more has passed (a fault, never the normal way to end).
constexpr int kWaitMarginMs = 2000;

// Without --cycles there is one cycle. The whole text must parse as a non-negative int: "3" gives
// 3 and "0" gives 0 (no end), while "3x", "-1" or an empty text is a usage error.
int cyclesArgument(const std::optional<std::string>& text)
{
    if (!text)
        return 1;
    int cycles = -1;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), cycles);
    if (error != std::errc{} || end != text->data() + text->size() || cycles < 0)
        throw CliUsageError{"--cycles must be a number of cycles, 0 for no end"};
    return cycles;
}

// The selected device's monitor from the start checks to its first request: the
// configuration is read first when the firmware version is not known yet.
bool startMonitor(CliContext& context, ManagedDevice& device, MonitorStarter& starter)
{
    // The verdict is asked twice. If the firmware is unknown, the configuration is read first, and
    // the second check decides whether it is still unknown. A failed read ends the start at once.
    if (checkMonitorStart(context.devices.selectedDevice(), starter.firmwareText().toStdString()) ==
            MonitorStartVerdict::FirmwareUnknown &&
        !device.readConfiguration())
        return false;
    if (checkMonitorStart(context.devices.selectedDevice(), starter.firmwareText().toStdString()) ==
        MonitorStartVerdict::FirmwareUnknown) {
        context.err << "quenda: the device did not report its firmware version\n";
        return false;
    }
    if (starter.requestStart() != MonitorStartVerdict::Allowed)
        return false;
    context.state.lowerPane.set(LowerPane::Monitor);
    return starter.activate() == MonitorStarter::Activation::Polling;
}

// Waits for poll cycles; onCycle runs after each one that every port answered. false when the
// port list or a cycle went unanswered.
bool waitForCycles(CliContext& context, ManagedDevice& device, int cycles, const std::function<void()>& onCycle)
{
    RequestEngine& engine = device.session().engine();
    const EngineTimings& timings = device.session().operations().timings();
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    // The deadline spans one full cycle: the monitor interval, the port list, port status and
    // deferral timings, plus the margin. It is capped at INT32_MAX because QTimer takes an int.
    // For example, a 5000 ms interval with timings 1000, 1000 and 500 gives 9500 ms.
    const auto armDeadline = [&] {
        const qint64 interval = static_cast<qint64>(device.session().monitorIntervalMilliseconds());
        deadline.start(static_cast<int>(std::min<qint64>(
            interval + timings.portList + timings.portStatus + timings.deferral + kWaitMarginMs, INT32_MAX)));
    };
    bool failed = false;
    int done = 0;
    QObject::connect(&engine, &RequestEngine::operationEnded, &loop,
                     [&](Operation operation, OperationOutcome outcome) {
                         // Every ended operation rearms the deadline, answered or not, so the
                         // deadline fires only after a cycle's worth of time with no engine
                         // activity.
                         armDeadline();
                         if (outcome != OperationOutcome::Answered) {
                             failed = true;
                             loop.quit();
                         } else if (operation == Operation::MonitorPortStatus) {
                             ++done;
                             onCycle();
                             if (cycles > 0 && done >= cycles)
                                 loop.quit();
                         }
                     });
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        context.err << "quenda: the device's monitor did not answer in time\n";
        failed = true;
        loop.quit();
    });
    armDeadline();
    loop.exec();
    return !failed;
}

// Prints the column names as a header, then one tab-separated line per row; a table without
// columns prints nothing. The flush makes each repeated table appear as soon as it is written.
void printTable(CliContext& context, const MonitorTableModel& table)
{
    const QStringList columns = table.columnNames();
    if (columns.isEmpty())
        return;
    context.out << columns.join('\t').toStdString() << '\n';
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList texts;
        for (int column = 0; column < columns.size(); ++column)
            texts << table.text(row, column);
        context.out << texts.join('\t').toStdString() << '\n';
    }
    context.out.flush();
}

}  // namespace

int runMonitorCommand(CliContext& context, std::span<const std::string> rawArguments)
{
    static constexpr std::string_view kValueOptions[] = {"--cycles"};
    static constexpr std::string_view kFlags[] = {"--json"};
    const CliArguments arguments(rawArguments, kValueOptions, kFlags);
    if (arguments.positional().size() != 1)
        throw CliUsageError{"monitor takes one DEVICE"};
    const int cycles = cyclesArgument(arguments.value("--cycles"));
    const bool json = arguments.has("--json");
    // One document holds one table: polling without end would print many.
    if (json && cycles == 0)
        throw CliUsageError{"--json needs --cycles above 0"};

    ManagedDevice device(context);
    if (!device.select(arguments.positional()[0]))
        return kExitFailed;
    MonitorStarter starter(context.inventory, context.prompter, context.state, device.session());
    if (!startMonitor(context, device, starter))
        return kExitFailed;
    const MonitorTableModel& table = device.session().monitorTable();
    // With cycles 0 the table is printed after every cycle; otherwise it is printed once, after
    // the wait.
    const bool answered = waitForCycles(context, device, cycles, [&] {
        if (cycles == 0)
            printTable(context, table);
    });
    // The starter is stopped and the table printed even when the wait failed; only the exit code
    // shows the failure.
    starter.stop();
    if (json)
        writeJson(context.out, "ports", tableRowsJson(table));
    else if (cycles > 0)
        printTable(context, table);
    return answered ? kExitDone : kExitFailed;
}

std::optional<PortSettings> MonitorPortSettingsLookup::portSettings(int deviceRow, int port)
{
    ManagedDevice& device = m_device;
    if (!device.select(m_context.devices.field(deviceRow, ColMac)))
        return std::nullopt;
    MonitorStarter starter(m_context.inventory, m_context.prompter, m_context.state, device.session());
    if (!startMonitor(m_context, device, starter))
        return std::nullopt;
    const bool answered = waitForCycles(m_context, device, 1, [] {});
    starter.stop();
    if (!answered)
        return std::nullopt;
    const MonitorTableModel& table = device.session().monitorTable();
    // Ports are counted from 1, so port 3 reads row 2. A port beyond the table's rows is reported
    // through the prompter and yields no settings.
    if (port > table.rowCount()) {
        m_context.prompter.showMessage("Error", "The device has no port " + std::to_string(port), MessageIcon::Error);
        return std::nullopt;
    }
    return PortSettings{table.text(port - 1, 2).toStdString(), table.text(port - 1, 3).toStdString()};
}

}  // namespace quenda
