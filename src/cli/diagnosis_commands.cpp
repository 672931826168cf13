/*
 * Runs the diagnose command. It parses DEVICE and PORT, finds the device's row in the device table
 * and works out the port's host mode and TCP port and the equipment and data to test with. It then
 * runs a DiagnosisRunner inside a local event loop and prints its report lines. When both
 * --host-mode and --tcp-port are given the table is only opened; otherwise a ManagedDevice is
 * created so that a monitor poll can supply what is missing. The port's saved choice comes from a
 * DiagnosisSettingsStore keyed by the device's MAC column, and the same store is passed to the
 * runner.
 */
#include "cli/diagnosis_commands.h"

#include <QEventLoop>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ostream>

#include "cli/cli_command.h"
#include "cli/inventory_commands.h"
#include "cli/managed_device.h"
#include "cli/monitor_cli_command.h"
#include "cli/stderr_prompter.h"
#include "common/working_directory.h"
#include "diagnosis/diagnosis_report.h"
#include "diagnosis/diagnosis_settings_store.h"
#include "diagnosis/port_settings_lookup.h"
#include "inventory/device_table.h"

namespace quenda {

namespace {

constexpr int kMaxPort = 255;

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// DEVICE: a MAC address in any letter case, an IP address or a device name.
int findDeviceRow(const DeviceTable& table, const std::string& device)
{
    // The MAC lookup comes first, on the lowered text, then the IP column and then the name
    // column, and the first matching row wins. A name that equals another device's IP address
    // therefore finds the device with that IP.
    const int byMac = table.findByMac(lowerCase(device));
    if (byMac >= 0)
        return byMac;
    for (int column : {ColIp, ColName})
        for (int row = 0; row < table.count(); ++row)
            if (table.field(row, column) == device)
                return row;
    return -1;
}

int portArgument(const std::string& text)
{
    int port = 0;
    // from_chars accepts only digits, so " 7", "+7" and "3x" fail, and 0 or 256 fail the range
    // check, while "7" gives 7.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc{} || end != text.data() + text.size() || port < 1 || port > kMaxPort)
        throw CliUsageError{"PORT must be a port number from 1 to 255"};
    return port;
}

std::optional<Equipment> equipmentArgument(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    // The match ignores letter case: "LOOPBACK" and "loopback" both give LoopBack.
    const std::string name = lowerCase(*text);
    if (name == "device")
        return Equipment::Device;
    if (name == "loopback")
        return Equipment::LoopBack;
    if (name == "none")
        return Equipment::None;
    throw CliUsageError{"--equipment must be Device, LoopBack or None"};
}

// The port's host mode and TCP port: those given as arguments, the others from a monitor poll
// of the device (not polled when both are given).
std::optional<PortSettings> portSettingsFor(CliContext& context, ManagedDevice* device, const CliArguments& arguments,
                                           int row, int port)
{
    const auto hostMode = arguments.value("--host-mode");
    const auto tcpPort = arguments.value("--tcp-port");
    // runDiagnoseCommand passes no device only when both options are given, so there the value_or
    // fallbacks are never taken.
    if (!device)
        return PortSettings{hostMode.value_or(""), tcpPort.value_or("")};
    MonitorPortSettingsLookup lookup(context, *device);
    auto settings = lookup.portSettings(row, port);
    // A failed poll returns nullopt unchanged, and the caller then exits with 1. Options that were
    // given override the polled values.
    if (settings && hostMode)
        settings->hostMode = *hostMode;
    if (settings && tcpPort)
        settings->tcpPort = *tcpPort;
    return settings;
}

// The equipment and data of the run: the port's saved choice, changed by the arguments;
// LoopBack always sends the loopback data file.
DiagnosisChoice choiceFor(const DiagnosisSettingsStore& store, int port, std::optional<Equipment> equipment,
                          const std::optional<std::string>& hex)
{
    DiagnosisChoice choice = store.load(port);
    // --data with --equipment LoopBack or None is refused, and --data alone implies Device.
    if (hex && equipment && *equipment != Equipment::Device)
        throw CliUsageError{"--data goes with --equipment Device"};
    if (hex)
        equipment = Equipment::Device;
    // Saved data is dropped only when the equipment changes. A saved Device choice with data 01 02
    // keeps that data under --equipment Device but loses it under --equipment None.
    if (equipment && *equipment != choice.equipment) {
        choice.equipment = *equipment;
        choice.data.clear();
        if (choice.equipment == Equipment::LoopBack)
            choice.data = store.loopbackData();
    }
    // This runs after the switch above, so given data replaces whatever data was saved or loaded
    // for LoopBack.
    if (hex) {
        const auto bytes = bytesFromHex(*hex);
        if (!bytes)
            throw CliUsageError{"--data must be pairs of hexadecimal digits"};
        choice.data = *bytes;
    }
    return choice;
}

// The end of the run shortened by QUENDA_TIMER_SCALE_PERCENT (tests and demos only).
DiagnosisTimings timingsFromEnvironment()
{
    DiagnosisTimings timings;
    bool ok = false;
    const int percent = qEnvironmentVariableIntValue("QUENDA_TIMER_SCALE_PERCENT", &ok);
    // Values outside 1 to 99, or an unset variable, leave the defaults alone. At 25 percent a
    // runMs of 10000 would become 2500, and std::max keeps each value at least 1 ms.
    if (ok && percent > 0 && percent < 100) {
        timings.runMs = std::max(1, timings.runMs * percent / 100);
        timings.connectMs = std::max(1, timings.connectMs * percent / 100);
    }
    return timings;
}

}  // namespace

int runDiagnoseCommand(CliContext& context, std::span<const std::string> arguments)
{
    static constexpr std::string_view kValueOptions[] = {"--equipment", "--data", "--host-mode", "--tcp-port"};
    const CliArguments parsed(arguments, kValueOptions, {});
    if (parsed.positional().size() != 2)
        throw CliUsageError{"diagnose needs DEVICE and PORT"};
    // PORT and --equipment are checked before the device table is opened or a device is polled, so
    // a usage error touches neither.
    const int port = portArgument(parsed.positional()[1]);
    const std::optional<Equipment> equipment = equipmentArgument(parsed.value("--equipment"));

    // The device is polled for the port's settings unless both are given.
    std::optional<ManagedDevice> managed;
    if (parsed.value("--host-mode") && parsed.value("--tcp-port"))
        openDeviceTable(context);
    else
        managed.emplace(context);
    const DeviceTable& table = context.devices;
    const std::string& device = parsed.positional()[0];
    const int row = findDeviceRow(table, device);
    if (row < 0) {
        context.prompter.showMessage("Error", "No device " + device + " in the device table", MessageIcon::Error);
        return kExitFailed;
    }
    const auto settings = portSettingsFor(context, managed ? &*managed : nullptr, parsed, row, port);
    if (!settings)
        return kExitFailed;

    const DiagnosisSettingsStore store(context.directory, table.field(row, ColMac), &context.prompter);
    const DiagnosisChoice choice = choiceFor(store, port, equipment, parsed.value("--data"));
    const DiagnosisTarget target{QString::fromStdString(table.field(row, ColIp)), port,
                                 QString::fromStdString(settings->hostMode), QString::fromStdString(settings->tcpPort)};
    DiagnosisRunner runner(target, context.prompter, timingsFromEnvironment());
    QEventLoop loop;
    bool finished = false;
    // The flag records a finished signal emitted during run() itself. Without it, loop.exec()
    // below would wait for a quit that already happened.
    QObject::connect(&runner, &DiagnosisRunner::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    runner.run(choice, &store);
    if (!finished)
        loop.exec();
    for (const std::string& line : diagnosisReportLines(runner))
        context.out << line << '\n';
    // The exit status is 0 only when the runner's result counts as passed; the report is printed
    // either way.
    return diagnosisPassed(runner) ? kExitDone : kExitFailed;
}

}  // namespace quenda
