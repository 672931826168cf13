/*
 * Runs the assign command. It validates the address arguments, selects and reads the device, asks
 * for confirmation, then starts an AddressAssignment and waits in a local event loop until it
 * reports finished. The follow of the reboot uses the session's engine and gets its target lazily
 * from the device selected at that moment. RebootFollowOutcome subscribes to a RebootFollow as
 * soon as it is built, so an end signalled before wait is still recorded.
 * returnWatchTimingsFromEnvironment shortens the watch periods for test runs.
 */
#include "cli/assign_command.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <array>
#include <ostream>

#include "cli/cli_command.h"
#include "cli/managed_device.h"
#include "cli/stderr_prompter.h"
#include "inventory/device_list.h"
#include "management/address_assignment.h"
#include "management/ip_assignment.h"
#include "management/reboot_follow.h"

namespace quenda {

ReturnWatchTimings returnWatchTimingsFromEnvironment()
{
    ReturnWatchTimings timings;
    bool ok = false;
    // Only percentages 1..99 apply; an unset, non-numeric, zero, negative or value of 100 or more
    // keeps the defaults. Example: a 3000 ms period at 10 percent becomes 300 ms, and max keeps
    // each period at least 1 ms.
    const int percent = qEnvironmentVariableIntValue("QUENDA_TIMER_SCALE_PERCENT", &ok);
    if (!ok || percent <= 0 || percent >= 100)
        return timings;
    timings.firstProbeMs = std::max(1, timings.firstProbeMs * percent / 100);
    timings.periodMs = std::max(1, timings.periodMs * percent / 100);
    return timings;
}

RebootFollowOutcome::RebootFollowOutcome(RebootFollow& follow) : m_follow(follow)
{
    // The lambda's context object is the follow itself, so the connection goes away with it.
    QObject::connect(&follow, &RebootFollow::followed, &follow,
                     [this](const FollowTarget&, bool back, const QHostAddress&, const QString& text) {
                         m_ended = true;
                         m_back = back;
                         m_text = text;
                     });
}

bool RebootFollowOutcome::wait(std::ostream& err)
{
    // The loop runs only when the follow is still under way and has not ended, because otherwise
    // no followed signal would come to quit it.
    if (!m_ended && m_follow.isFollowing()) {
        QEventLoop loop;
        QObject::connect(&m_follow, &RebootFollow::followed, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        loop.exec();
    }
    // A follow that stopped without emitting followed leaves nothing to print and counts as not
    // back.
    if (!m_ended)
        return false;
    err << m_text.toStdString() << '\n';
    err.flush();
    return m_back;
}

namespace {

// Gives nullopt when no device is selected; the follow calls this whenever it needs its target.
std::optional<FollowTarget> selectedTarget(CliContext& context)
{
    const DeviceRow* row = context.devices.selectedDevice();
    return row ? std::optional(followTargetOf(*row)) : std::nullopt;
}

}  // namespace

int runAssignCommand(CliContext& context, std::span<const std::string> rawArguments)
{
    constexpr std::array<std::string_view, 1> kValueOptions{"--gateway"};
    const CliArguments arguments(rawArguments, kValueOptions, {});
    // Exactly two positional arguments, the device and IP/PREFIX; --gateway takes a value and
    // defaults to empty.
    if (arguments.positional().size() != 2)
        throw CliUsageError{"assign takes DEVICE and IP/PREFIX"};
    const std::string& deviceName = arguments.positional()[0];
    const IpAssignmentCheck check =
        checkIpAssignmentWithPrefix(arguments.positional()[1], arguments.value("--gateway").value_or(""));
    if (!check.assignment)
        throw CliUsageError{check.problem};
    const IpAssignment& assignment = *check.assignment;

    ManagedDevice device(context);
    // A device that cannot be selected or whose configuration cannot be read ends the command as
    // failed before anything is asked or sent.
    if (!device.select(deviceName) || !device.readConfiguration())
        return kExitFailed;
    const std::string from = context.devices.selectedDevice()->field(ColIp);
    // The gateway is named in the question only when it is non-zero.
    const std::string gateway = assignment.gateway ? " gateway " + dottedQuadText(assignment.gateway) : "";
    const std::string question = "Give " + deviceName + " (" + from + ") the address " +
                                 dottedQuadText(assignment.address) + "/" +
                                 std::to_string(prefixOfNetmask(assignment.netmask).value_or(0)) + gateway +
                                 "?\nThe device is rebooted to take it.";
    // Any answer but Ok ends the command as failed with nothing sent.
    if (context.prompter.ask(QuestionId::SetConfirm, "Assign IP Address", question, QuestionButtons::OkCancel,
                             MessageIcon::Question) != Answer::Ok)
        return kExitFailed;
    // The confirmation covered the reboot.
    context.prompter.acceptRebootAfterSet();

    RebootFollow follow(device.session().engine(), [&context] { return selectedTarget(context); },
                        returnWatchTimingsFromEnvironment());
    AddressAssignment assign(device.session(), context.deviceList, follow);
    bool moved = false;
    bool ended = false;
    QString text;
    QEventLoop loop;
    // Records the result and the sentence, then quits the loop.
    QObject::connect(&assign, &AddressAssignment::finished, &loop, [&](bool done, const QString& sentence) {
        moved = done;
        ended = true;
        text = sentence;
        loop.quit();
    });
    assign.start(assignment);
    // finished may arrive inside start; ended is then already set and exec is skipped, since
    // otherwise nothing would quit the loop.
    if (!ended)
        loop.exec();
    context.err << text.toStdString() << '\n';
    if (moved)
        context.err << "quenda: " << deviceName << " now answers at " << dottedQuadText(assignment.address) << '\n';
    return moved ? kExitDone : kExitFailed;
}

}  // namespace quenda
