/*
 * Turns the engine's per-operation outcomes, as a DeviceDriver records them, into one
 * DeviceWriteResult per device for loading a saved configuration and for rebooting.
 * loadConfigurationInto selects the device, clears marks left from earlier work, reads the device
 * with a full get, applies the saved text so that the changed rows become marked, notes the load
 * in the device history and hands over to writeMarkedRows. writeMarkedRows runs the set and then
 * reads the reboot outcome from the same run. loadIntoFleet repeats the load on one shared driver
 * for each named device, and rebootDevice does the select, get and reboot without a set.
 */
#include "management/configuration_load.h"

#include <algorithm>

#include "history/configuration_history.h"
#include "management/configuration_edit.h"
#include "management/device_driver.h"

namespace quenda {

namespace {

// No recorded outcome counts as NotSent. Both NotSent and an engine Cancelled map to Failed here,
// so a caller that wants to report Cancelled must test for NotSent itself before calling, as
// writeMarkedRows and rebootDevice do.
DeviceWriteResult resultOf(std::optional<OperationOutcome> outcome)
{
    switch (outcome.value_or(OperationOutcome::NotSent)) {
    case OperationOutcome::Answered: return DeviceWriteResult::Written;
    case OperationOutcome::Refused: return DeviceWriteResult::Refused;
    case OperationOutcome::TimedOut: return DeviceWriteResult::TimedOut;
    case OperationOutcome::Cancelled:
    case OperationOutcome::NotSent: return DeviceWriteResult::Failed;
    }
    // Reached only for a value outside the listed enumerators.
    return DeviceWriteResult::Failed;
}

}  // namespace

std::string_view deviceWriteResultText(DeviceWriteResult result)
{
    switch (result) {
    case DeviceWriteResult::Written: return "written";
    case DeviceWriteResult::Refused: return "refused";
    case DeviceWriteResult::TimedOut: return "time-out";
    case DeviceWriteResult::NotMatching: return "not matching";
    case DeviceWriteResult::NotFound: return "not found";
    case DeviceWriteResult::Cancelled: return "cancelled";
    case DeviceWriteResult::Failed: return "failed";
    }
    // Reached only for a value outside the listed enumerators.
    return "failed";
}

DeviceWriteResult writeMarkedRows(DeviceDriver& device, const std::function<void()>& refusedReboot)
{
    ManagementSession& session = device.session();
    // run() returns false when nothing was sent or the wait gave up. The outcome of the set is
    // read whether or not run() succeeded.
    const bool sent = device.run(Operation::Set);
    const auto set = device.outcomeOf(Operation::Set);
    // A NotSent set, such as one whose Set Confirm was answered Cancel, is reported as Cancelled.
    // Any other failure of run(), such as an abandoned wait or a missing outcome, is reported as
    // TimedOut.
    if (!sent)
        return set == OperationOutcome::NotSent ? DeviceWriteResult::Cancelled : DeviceWriteResult::TimedOut;
    if (set != OperationOutcome::Answered)
        return resultOf(set);
    // An answered set can still have parts that the session's operations report as unanswered.
    // That case counts as a time-out.
    if (session.operations().setUnanswered())
        return DeviceWriteResult::TimedOut;
    // SetOperation clears all marks only once the last part is answered, so a mark still present
    // means some rows were not written.
    if (anyRowModified(session.configurationList()))
        return DeviceWriteResult::Failed;
    // The reboot is asked after the set within the same run(), so its outcome is in the same
    // record. No reboot outcome, as when the reboot question was answered Cancel, leaves the set
    // alone and the result is Written.
    const auto reboot = device.outcomeOf(Operation::Reboot);
    if (reboot == OperationOutcome::Refused && refusedReboot)
        refusedReboot();
    return reboot ? resultOf(reboot) : DeviceWriteResult::Written;
}

DeviceWriteResult loadConfigurationInto(DeviceDriver& device, const std::string& deviceName,
                                        const SavedConfigurationFile& saved, LoadScope scope,
                                        std::vector<ConfigurationLine>* sent,
                                        const std::function<void()>& refusedReboot)
{
    // A device that is in the table but cannot be selected lacks credentials and counts as
    // Refused. A device that is not in the table counts as NotFound.
    if (!device.select(deviceName))
        return device.isInTable(deviceName) ? DeviceWriteResult::Refused : DeviceWriteResult::NotFound;
    ManagementSession& session = device.session();
    // Marks left by a device before this one are not this device's changes.
    session.configurationList().clearAllModifiedMarks();
    if (!device.readConfiguration()) {
        const auto get = device.outcomeOf(Operation::Get);
        // A get that was answered but brought no values, or did not leave the success status, is
        // Failed. Otherwise the get's own outcome decides the result.
        return get == OperationOutcome::Answered ? DeviceWriteResult::Failed : resultOf(get);
    }
    ConfigurationFileOperations files(session.configurationList(), device.prompter());
    if (!files.applySavedText(device.selectedDevice(), saved.text, scope))
        return DeviceWriteResult::NotMatching;
    // The load is noted before the set runs, so it is noted whatever writeMarkedRows returns.
    noteConfigurationLoad(session.configurationList(), saved.fileName);
    // These lines are taken after the saved text is applied and before the set, so they are
    // exactly the rows the set is to write.
    if (sent)
        *sent = device.markedConfigurationLines();
    return writeMarkedRows(device, refusedReboot);
}

std::vector<std::pair<std::string, DeviceWriteResult>> loadIntoFleet(DeviceDriver& device,
                                                                     const std::vector<std::string>& devices,
                                                                     const SavedConfigurationFile& saved,
                                                                     const FleetLoadHooks& hooks)
{
    std::vector<std::pair<std::string, DeviceWriteResult>> results;
    for (const std::string& name : devices) {
        // The stop request is checked before each device. The devices not yet reached are left out
        // of the results.
        if (hooks.stopRequested && hooks.stopRequested())
            break;
        if (hooks.beforeDevice)
            hooks.beforeDevice(name);
        const DeviceWriteResult result =
            loadConfigurationInto(device, name, saved, LoadScope::KeepUnitIdentity, nullptr, hooks.refusedReboot);
        results.emplace_back(name, result);
        // The first argument is the 1-based place, because the result has just been appended. For
        // example, the third device reports 3 of devices.size().
        if (hooks.deviceDone)
            hooks.deviceDone(results.size(), devices.size(), name, result);
    }
    return results;
}

DeviceWriteResult rebootDevice(DeviceDriver& device, const std::string& deviceName)
{
    if (!device.select(deviceName))
        return device.isInTable(deviceName) ? DeviceWriteResult::Refused : DeviceWriteResult::NotFound;
    if (!device.readConfiguration()) {
        const auto get = device.outcomeOf(Operation::Get);
        return get == OperationOutcome::Answered ? DeviceWriteResult::Failed : resultOf(get);
    }
    if (!device.run(Operation::Reboot)) {
        const auto reboot = device.outcomeOf(Operation::Reboot);
        // A NotSent or missing reboot outcome counts as Cancelled, as when Reboot Confirm was
        // answered Cancel.
        return reboot == OperationOutcome::NotSent || !reboot ? DeviceWriteResult::Cancelled : resultOf(reboot);
    }
    return resultOf(device.outcomeOf(Operation::Reboot));
}

bool allWritten(const std::vector<std::pair<std::string, DeviceWriteResult>>& results)
{
    // An empty result list counts as all written.
    return std::all_of(results.begin(), results.end(),
                       [](const auto& entry) { return entry.second == DeviceWriteResult::Written; });
}

}  // namespace quenda
