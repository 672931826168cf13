#include "discovery/discovery_commands.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <ostream>

#include "common/prompter.h"
#include "discovery/probe_rows.h"
#include "discovery/quick_connect_session.h"

namespace quenda {

namespace {

constexpr int kCountdownTickMs = 100;

// While the window is open, a line rewritten in place on a terminal: the seconds left and the
// answers so far. It is cleared when the window ends, so only the status lines stay.
class CountdownLine final {
public:
    explicit CountdownLine(std::ostream& err) : m_err(err) {}

    void show(int remainingMs, int answers) { show(probeCountdownText(remainingMs, answers)); }

    void show(const std::string& text)
    {
        m_err << '\r' << text;
        if (text.size() < m_shown)
            m_err << std::string(m_shown - text.size(), ' ');
        m_err.flush();
        m_shown = text.size();
    }

    void clear()
    {
        if (m_shown == 0)
            return;
        m_err << '\r' << std::string(m_shown, ' ') << '\r';
        m_err.flush();
        m_shown = 0;
    }

private:
    std::ostream& m_err;
    size_t m_shown = 0;
};

// The program's prompter as the sessions see it: a message box first clears the count-down
// line, so that it starts on a line of its own (the next tick draws the line again).
class CountdownPrompter final : public Prompter {
public:
    CountdownPrompter(Prompter& program, std::ostream& err) : m_program(program), m_line(err) {}

    void showMessage(const std::string& caption, const std::string& text, MessageIcon icon) override
    {
        m_line.clear();
        m_program.showMessage(caption, text, icon);
    }
    Answer ask(QuestionId id, const std::string& caption, const std::string& text, QuestionButtons buttons,
               MessageIcon icon) override
    {
        m_line.clear();
        return m_program.ask(id, caption, text, buttons, icon);
    }
    std::optional<Credentials> askCredentials(const CredentialPrompt& prompt) override
    {
        m_line.clear();
        return m_program.askCredentials(prompt);
    }

    CountdownLine& line() { return m_line; }

private:
    Prompter& m_program;
    CountdownLine m_line;
};

// Runs the event loop until the session's window ends; with a count-down, the line shows what
// is left of it and the answers so far, and is cleared at the end.
template <typename Session>
void waitForWindowEnd(Session& session, CountdownLine* countdown, std::function<int()> answers)
{
    QEventLoop loop;
    QObject::connect(&session, &Session::probingChanged, &loop, [&loop](bool probing) {
        if (!probing)
            loop.quit();
    });
    if (!session.isProbing())
        return;
    QTimer tick;
    if (countdown) {
        const auto update = [&] { countdown->show(session.remainingMs(), answers()); };
        QObject::connect(&tick, &QTimer::timeout, &loop, update);
        tick.start(kCountdownTickMs);
        update();
    }
    loop.exec();
    if (countdown)
        countdown->clear();
}

// The device's line, or the device handed to the context's deviceFound. A probe's line ends
// with the interface the device answered on.
void printDeviceLine(DiscoveryCommandContext& context, DeviceRow row, const DeviceRowSink& table,
                     bool withInterface = false)
{
    const int known = table.findByMac(row.field(ColMac));
    row.setField(ColStatus, known < 0 ? std::string(kStatusEmptyId) : table.field(known, ColStatus));
    if (context.deviceFound) {
        context.deviceFound(row);
        return;
    }
    for (int column = 0; column < kDeviceColumnCount; ++column)
        context.out << (column > 0 ? "\t" : "") << row.field(column);
    if (withInterface)
        context.out << '\t' << row.interfaceName();
    context.out << '\n';
}

}  // namespace

std::string probeCountdownText(int remainingMs, int answers)
{
    const int tenths = (std::max(remainingMs, 0) + 99) / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s left, " + std::to_string(answers) +
           (answers == 1 ? " answer" : " answers");
}

int runProbeCommand(DiscoveryCommandContext& context, DeviceRowSink& table, bool add,
                    std::span<const std::string> interfaces)
{
    CountdownPrompter prompter(context.prompter, context.countdownStream ? *context.countdownStream : context.err);
    ProbeSession session(prompter, context.probeRunning, context.timings);
    context.err << "Probing...\n";
    session.start(interfaces);
    waitForWindowEnd(session, context.countdown ? &prompter.line() : nullptr,
                     [&session] { return static_cast<int>(session.rows().size()); });
    context.err << session.statusText() << '\n';
    for (const DeviceRow& row : session.rows())
        printDeviceLine(context, row, table, true);
    if (session.rows().empty())
        return 1;
    if (add) {
        session.setAllChecked(true);
        session.addChecked(table);
        context.err << session.statusText() << '\n';
    }
    return 0;
}

int runQuickCommand(DiscoveryCommandContext& context, DeviceRowSink& table, const std::string& address, bool add)
{
    const auto octets = ipv4Octets(address);
    if (!octets) {
        context.err << "not an IPv4 address: " << address << '\n';
        return 2;
    }
    CountdownPrompter prompter(context.prompter, context.countdownStream ? *context.countdownStream : context.err);
    QuickConnectSession session(prompter, context.probeRunning, context.timings);
    session.start(*octets);
    context.err << session.statusText() << '\n';
    // The window ends at the first answer: none has come while it is open.
    waitForWindowEnd(session, context.countdown ? &prompter.line() : nullptr, [] { return 0; });
    context.err << session.statusText() << '\n';
    if (session.failed())
        return 1;
    printDeviceLine(context, quickConnectRow(session.fields(), session.probedAddress()), table);
    if (!add)
        return 0;
    const QuickAddResult result = session.add(table);
    if (result == QuickAddResult::Nothing && !session.failed())
        context.err << "The device reports an empty field and cannot be added.\n";
    else
        context.err << session.statusText() << '\n';
    return result == QuickAddResult::Added || result == QuickAddResult::AddressUpdated ? 0 : 1;
}

int runSweepCommand(DiscoveryCommandContext& context, DeviceRowSink& table, const AddressRange& range, bool add,
                    SweepPacing pacing)
{
    CountdownPrompter prompter(context.prompter, context.countdownStream ? *context.countdownStream : context.err);
    CountdownLine* progress = context.countdown ? &prompter.line() : nullptr;
    SweepSession session(prompter, context.probeRunning, context.timings, pacing);
    QObject::connect(&session, &SweepSession::rowAppended, &session, [&](int row) {
        if (progress && !context.deviceFound)
            progress->clear();
        printDeviceLine(context, session.rows()[static_cast<size_t>(row)], table);
        context.out.flush();
    });
    QEventLoop loop;
    QObject::connect(&session, &SweepSession::probingChanged, &loop, [&loop](bool probing) {
        if (!probing)
            loop.quit();
    });
    QTimer tick;
    if (progress) {
        // While requests go out, how far the sweep is; then the count-down of the window.
        const auto update = [&] {
            if (session.probedCount() < session.addressCount())
                progress->show(sweepProgressText(session.probedCount(), session.addressCount(),
                                                 static_cast<int>(session.rows().size())));
            else
                progress->show(session.remainingMs(), static_cast<int>(session.rows().size()));
        };
        QObject::connect(&tick, &QTimer::timeout, &loop, update);
        tick.start(kCountdownTickMs);
    }
    context.err << "Probing...\n";
    session.start(range);
    if (session.isProbing())
        loop.exec();
    tick.stop();
    if (progress)
        progress->clear();
    context.err << sweepProgressText(session.probedCount(), session.addressCount(),
                                     static_cast<int>(session.rows().size()))
                << '\n' << session.statusText() << '\n';
    if (session.rows().empty())
        return 1;
    if (add) {
        session.addAll(table);
        context.err << session.statusText() << '\n';
    }
    return 0;
}

}  // namespace quenda
