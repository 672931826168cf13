/*
 * Runs the HTTP service. It checks the options and loads the device table from the working folder
 * or from a named file. It then builds a FleetPoller, ServiceEvents, an optional TrapService, a
 * LocatingServer and a ServiceApi that answers requests through ServiceHttpServer. Polling starts
 * once the server listens, and a local event loop runs until StopSignals quits it. After that the
 * poller, the trap receiver and the locator are stopped. Progress and device state changes are
 * logged to the error stream.
 */
#include "cli/serve_cli_command.h"

#include <QDateTime>
#include <QEventLoop>

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <optional>
#include <ostream>

#include "cli/cli_command.h"
#include "cli/stop_signals.h"
#include "cli/inventory_commands.h"
#include "cli/managed_device.h"
#include "common/atomic_file.h"
#include "common/console_state.h"
#include "history/device_history.h"
#include "inventory/device_inventory.h"
#include "inventory/device_list.h"
#include "inventory/device_list_format.h"
#include "inventory/device_table.h"
#include "locator/locating_server.h"
#include "locator/locating_settings.h"
#include "service/fleet_poller.h"
#include "service/service_api.h"
#include "service/service_events.h"
#include "service/service_http_server.h"
#include "service/service_prompter.h"
#include "service/token_file.h"
#include "settings/console_settings.h"
#include "traps/trap_port_probe.h"
#include "traps/trap_service.h"

namespace quenda {

namespace {

constexpr std::array<std::string_view, 4> kValueOptions{"--listen", "--interval", "--token-file", "--devices"};
constexpr std::array<std::string_view, 1> kFlags{"--allow-writes"};
constexpr int kMaxIntervalSeconds = 24 * 3600;

struct ListenAddress {
    QHostAddress address;
    quint16 port = 0;
};

// Splits at the last colon so IPv6 text works: "[::1]:8080" gives host "::1" and port 8080. A
// missing colon, a bad or out-of-range port, or a host QHostAddress cannot parse is a usage error.
// Without the option, the service listens on localhost port 9162.
ListenAddress listenAddress(const std::optional<std::string>& option)
{
    if (!option)
        return {QHostAddress(QHostAddress::LocalHost), 9162};
    const std::string& text = *option;
    const auto colon = text.rfind(':');
    int port = -1;
    if (colon != std::string::npos) {
        const char* begin = text.data() + colon + 1;
        const auto [end, error] = std::from_chars(begin, text.data() + text.size(), port);
        if (error != std::errc{} || end != text.data() + text.size())
            port = -1;
    }
    std::string host = colon == std::string::npos ? std::string() : text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    QHostAddress address;
    if (port < 0 || port > 65535 || !address.setAddress(QString::fromStdString(host)))
        throw CliUsageError{"--listen needs ADDRESS:PORT, e.g. 127.0.0.1:9162"};
    return {address, static_cast<quint16>(port)};
}

// Defaults to 30 seconds. Otherwise the whole text must be an integer from 1 to 86400, one day.
int intervalSeconds(const std::optional<std::string>& option)
{
    if (!option)
        return 30;
    int seconds = 0;
    const auto [end, error] = std::from_chars(option->data(), option->data() + option->size(), seconds);
    if (error != std::errc{} || end != option->data() + option->size() || seconds < 1 || seconds > kMaxIntervalSeconds)
        throw CliUsageError{"--interval needs a number of seconds from 1 to 86400"};
    return seconds;
}

// The devices of FILE (written as "Registration.txt" is) in place of the working folder's list.
// Such a list is only read: nothing the service learns is written back to it or to
// "Registration.txt".
bool readServedDevices(CliContext& context, const std::string& file)
{
    // A relative name is resolved against the directory the program was started in.
    const std::filesystem::path given(file);
    const std::string path =
        given.is_absolute() ? file : (std::filesystem::path(context.invocationDirectory) / given).string();
    const FileRead read = readUserFile(path);
    if (read.status != FileReadStatus::Read) {
        const std::string reason = read.status == FileReadStatus::Missing      ? "No such file or directory"
                                   : read.status == FileReadStatus::NotRegular ? "it is " + fileKindText(path)
                                                                                : read.reason();
        context.err << "quenda serve: cannot read the device file " << path << ": " << reason << std::endl;
        return false;
    }
    DeviceListContents contents = parseDeviceList(read.content);
    const auto notAdded = DeviceAdditionHistory::pause(context.devices);
    // Appending stops at the first row the table refuses (a negative index); the rows already
    // appended stay.
    for (DeviceRow& row : contents.rows)
        if (context.devices.appendRow(std::move(row)) < 0)
            break;
    // Marking the table unmodified keeps the rows loaded from the file from counting as changes.
    context.devices.clearModified();
    if (!contents.rejected.empty())
        context.err << "quenda serve: " << path << ": " << contents.rejected.size()
                    << " lines hold no device and are skipped (the first is line " << contents.rejected.front().number
                    << ")" << std::endl;
    // Text left unread after the parsed rows means the list was cut short; the message gives how
    // many rows were parsed.
    if (!contents.unreadText.empty())
        context.err << "quenda serve: " << path << ": only the first " << contents.rows.size()
                    << " devices are polled" << std::endl;
    return true;
}

}  // namespace

int runServeCommand(CliContext& context, std::span<const std::string> arguments)
{
    const CliArguments parsed(arguments, kValueOptions, kFlags);
    if (!parsed.positional().empty())
        throw CliUsageError{"serve takes no device"};
    const ListenAddress listen = listenAddress(parsed.value("--listen"));
    const int interval = intervalSeconds(parsed.value("--interval"));
    const bool allowWrites = parsed.has("--allow-writes");
    const auto tokenPath = parsed.value("--token-file");
    // The two options must be given together: writes without a token, or a token without writes,
    // is a usage error.
    if (allowWrites != tokenPath.has_value())
        throw CliUsageError{"--allow-writes and --token-file go together"};
    std::string token;
    if (tokenPath) {
        const TokenFileResult read = readTokenFile(*tokenPath);
        if (!read.token) {
            context.err << "quenda serve: " << read.problem << std::endl;
            return kExitFailed;
        }
        token = *read.token;
    }
    if (const auto devicesFile = parsed.value("--devices")) {
        if (!readServedDevices(context, *devicesFile))
            return kExitFailed;
    } else {
        openDeviceTable(context);
    }
    std::ostream& log = context.err;
    // The start time is in seconds since the epoch with a millisecond fraction, and the API is
    // handed it as a fixed value.
    const double startTime = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;

    ServicePrompter prompter(log);
    EngineTimings timings = ManagedDevice::timingsFromEnvironment();
    // Seconds become milliseconds through the timings' factor, multiplied in 64 bits before
    // narrowing; with a factor of 1000, 30 s gives 30000 ms.
    const int intervalMs = static_cast<int>(static_cast<qint64>(interval) * timings.millisPerIntervalSecond);
    FleetPoller poller({context.inventory, prompter, context.directory, context.settings, context.state}, timings,
                       intervalMs);
    ServiceEvents events(context.devices);

    const SettingsLines& settings = context.settings.lines();
    // The trap service follows every change of the device table, so it exists only when enabled.
    std::optional<TrapService> traps;
    if (settings[SettingTrapReceiver] == "Enable") {
        traps.emplace(context.devices, context.directory, prompter, TrapReceiverOptions{0, std::chrono::milliseconds(250)});
        // Events watch the receiver before it starts. The listening line is logged only when start
        // succeeds with the configured community.
        events.watch(traps->receiver());
        if (traps->start(QString::fromStdString(settings[SettingTrapCommunity])))
            log << "Listening for traps on UDP port " << trapPort() << std::endl;
    }
    LocatingServer locator(context.deviceList, context.state.lowerPane, prompter);
    events.watch(locator);
    const LocatingSettings locating = locatingSettings(settings);
    // The locator starts only when it is enabled and a port is configured. A failed start is not
    // fatal; it simply logs nothing.
    if (locating.enabled && locating.port && locator.start(*locating.port))
        log << "Locating server on UDP port " << *locating.port << std::endl;

    ServiceApi api({poller, events, &locator, prompter, [startTime] { return startTime; },
                    [&log](const std::string& line) { log << line << std::endl; }},
                   allowWrites, token);
    ConnectionLimits limits;
    // Ten seconds of silence end a connection (shortened with the other periods in tests).
    limits.idleMs = 10 * timings.millisPerIntervalSecond;
    ServiceHttpServer server([&api](const ApiRequest& request) { return api.handle(request); }, limits);
    // A returned port of 0 means listening failed; otherwise the returned port is the one logged.
    const quint16 port = server.listenOn(listen.address, listen.port);
    if (port == 0) {
        log << "quenda serve: cannot listen on " << listen.address.toString().toStdString() << ':' << listen.port
            << ": " << server.errorString().toStdString() << std::endl;
        return kExitFailed;
    }
    log << "Serving on http://" << (listen.address.protocol() == QAbstractSocket::IPv6Protocol ? "[" : "")
        << listen.address.toString().toStdString()
        << (listen.address.protocol() == QAbstractSocket::IPv6Protocol ? "]" : "") << ':' << port << "/metrics, polling "
        << context.devices.count() << " devices every " << interval << " s"
        << (allowWrites ? ", writes enabled" : "") << std::endl;
    QObject::connect(&poller, &FleetPoller::deviceUpChanged, [&log](const DeviceSnapshot& device) {
        log << "Device " << device.name << " (" << device.mac << ", " << device.ip << ") is "
            << (device.up ? "up" : "down") << std::endl;
    });
    QObject::connect(&poller, &FleetPoller::cycleFinished, [&log, &poller] {
        // The first cycle tells the operator the service works; later ones only change states.
        if (poller.completedCycles() != 1)
            return;
        const auto devices = poller.devices();
        const auto up = std::count_if(devices.begin(), devices.end(), [](const PolledDevice* device) {
            return device->snapshot.up;
        });
        log << "First poll cycle done: " << up << " of " << devices.size() << " devices up" << std::endl;
    });
    // Polling starts only after the server is listening and both log handlers are connected.
    poller.start();

    QEventLoop loop;
    {
        // The stop signals are armed only while the loop runs; if they cannot be armed, the
        // command fails without entering the loop.
        const StopSignals stopSignals(loop);
        if (!stopSignals.armed())
            return kExitFailed;
        loop.exec();
    }
    // Shutdown order: the poller first, then the trap receiver if it exists, then the locator.
    log << "Stopping" << std::endl;
    poller.stop();
    if (traps)
        traps->receiver().stop();
    locator.stop();
    return kExitDone;
}

}  // namespace quenda
