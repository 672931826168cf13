/*
 * Runs the locating server from the command line until a timeout or an interrupt, then prints what
 * it found. A QEventLoop carries the run: a single-shot timer and an InterruptWatch both end it by
 * calling quit. Meanwhile, status messages from the server pass through NoticeBursts to stderr.
 * After the loop, the server is stopped, pending bursts and dropped reports are reported, and the
 * server's table is printed; the exit status is failure when the table is empty.
 */
#include "cli/locate_command.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <array>
#include <charconv>
#include <csignal>
#include <ostream>
#include <unistd.h>

#include "cli/cli_command.h"
#include "management/configuration_json.h"
#include "cli/inventory_commands.h"
#include "cli/stderr_prompter.h"
#include "common/console_state.h"
#include "inventory/device_list.h"
#include "inventory/device_table.h"
#include "locator/locating_server.h"
#include "locator/notice_bursts.h"
#include "locator/locating_settings.h"
#include "settings/console_settings.h"

namespace quenda {

namespace {

constexpr std::array<std::string_view, 2> kValueOptions{"--port", "--for"};
constexpr std::array<std::string_view, 1> kFlags{"--json"};
// One week, 604800 seconds, so the timer's 604800000 milliseconds still fit in an int.
constexpr double kMaxSeconds = 7 * 24 * 3600;

// Kept at namespace scope because the signal handler gets only the signal number; both ends are -1
// while no watch is alive, and one watch at a time uses them.
int g_interruptPipe[2] = {-1, -1};

void onInterrupt(int)
{
    // Writing one byte to a pipe is async-signal-safe; the notifier on the read end then quits the
    // loop from the event thread.
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_interruptPipe[1], &byte, 1);
}

// Ends the loop on Ctrl+C (or SIGTERM) for as long as it lives.
class InterruptWatch final {
public:
    explicit InterruptWatch(QEventLoop& loop)
    {
        // If the pipe cannot be made, no handler is installed and Ctrl+C keeps its previous
        // effect.
        if (::pipe(g_interruptPipe) != 0)
            return;
        m_notifier = std::make_unique<QSocketNotifier>(g_interruptPipe[0], QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, &loop, &QEventLoop::quit);
        m_oldInt = std::signal(SIGINT, onInterrupt);
        m_oldTerm = std::signal(SIGTERM, onInterrupt);
    }
    ~InterruptWatch()
    {
        // Undoes the constructor's steps only when they were all made; the handlers are restored
        // and the notifier dropped before the descriptors close.
        if (!m_notifier)
            return;
        std::signal(SIGINT, m_oldInt);
        std::signal(SIGTERM, m_oldTerm);
        m_notifier.reset();
        ::close(g_interruptPipe[0]);
        ::close(g_interruptPipe[1]);
        g_interruptPipe[0] = g_interruptPipe[1] = -1;
    }
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
    void (*m_oldInt)(int) = SIG_DFL;
    void (*m_oldTerm)(int) = SIG_DFL;
};

std::optional<double> seconds(const std::string& text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "1.5" gives 1.5, while "0", "10s", a NaN and anything above
    // a week are refused.
    if (error != std::errc{} || end != text.data() + text.size() || !(value > 0) || value > kMaxSeconds)
        return std::nullopt;
    return value;
}

uint16_t chosenPort(const CliArguments& parsed, const ConsoleSettings& settings)
{
    if (const auto text = parsed.value("--port")) {
        const auto port = locatingPort(*text);
        if (!port)
            throw CliUsageError{"--port needs a port number from 1 to 65535"};
        return *port;
    }
    // Without --port, this is the port of the locating settings, or 0 when they give none.
    return locatingSettings(settings.lines()).port.value_or(0);
}

}  // namespace

int runLocateCommand(CliContext& context, std::span<const std::string> arguments)
{
    const CliArguments parsed(arguments, kValueOptions, kFlags);
    if (!parsed.positional().empty())
        throw CliUsageError{"locate takes no device"};
    std::optional<double> duration;
    if (const auto text = parsed.value("--for")) {
        duration = seconds(*text);
        if (!duration)
            throw CliUsageError{"--for needs a number of seconds above 0"};
    }
    const uint16_t port = chosenPort(parsed, context.settings);
    // The table is opened so that corrected addresses get written back at shutdown.
    openDeviceTable(context);

    LocatingServer server(context.deviceList, context.state.lowerPane, context.prompter);
    if (!server.start(port))
        return kExitFailed;
    std::ostream& err = context.err;
    err << "Listening on UDP port " << port << std::endl;
    // Notices that got no message box of their own, one line per burst of them.
    NoticeBursts bursts;
    QElapsedTimer clock;
    clock.start();
    const auto statusConnection =
        QObject::connect(&server, &LocatingServer::statusChanged, [&err, &bursts, &clock](const QString& text) {
            for (const std::string& line : bursts.note(text.toStdString(), clock.elapsed()))
                err << line << '\n';
            err.flush();
        });

    QEventLoop loop;
    InterruptWatch interrupt(loop);
    if (duration)
        QTimer::singleShot(static_cast<int>(*duration * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    // Disconnected before stopping, so a status given while the server stops does not reach the
    // bursts whose summary is flushed next.
    QObject::disconnect(statusConnection);
    server.stop();
    if (const auto summary = bursts.flush())
        err << *summary << '\n';
    if (const long long dropped = server.table().droppedReports(); dropped > 0)
        err << "quenda: " << dropped << " report" << (dropped == 1 ? "" : "s")
            << " of new devices left out: the table is full (" << LocatingTableModel::kMaxRows << " devices)\n";
    err.flush();

    const LocatingTableModel& table = server.table();
    if (parsed.has("--json")) {
        writeJson(context.out, "locations", tableRowsJson(table));
    } else {
        for (int row = 0; row < table.count(); ++row)
            context.out << table.rowLine(row) << '\n';
        context.out.flush();
    }
    return table.count() > 0 ? kExitDone : kExitFailed;
}

}  // namespace quenda
