#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/console.h"
#include "common/device_row.h"
#include "support/operation_end_waiter.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"
#include "support/virtual_fleet.h"

namespace quenda::test {

// Monitoring against the demo fleet, which runs once for the whole suite in the test's own
// network namespace. Each test works in a folder of its own that holds the shipped data and
// the credentials (admin/secret) of the devices it manages.
class MonitorFleetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // Fills dir with the shipped data and the credentials of the devices, and opens the
    // console on it (the devices are not in its table yet).
    void openConsole(const std::vector<const DeviceRow*>& devices);

    // Waits for the engine to announce that an operation of this type ended, and says how.
    std::optional<OperationOutcome> waitForEnd(Operation operation) { return ended->waitFor(operation); }

    TempDir dir;
    RecordingPrompter prompter;
    std::unique_ptr<Console> console;
    // Set by the test to watch the engine it drives.
    std::unique_ptr<OperationEndWaiter> ended;

private:
    static inline VirtualFleet* s_fleet = nullptr;
};

}  // namespace quenda::test
