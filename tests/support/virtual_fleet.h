#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <string>

#include "support/devsim_process.h"
#include "support/temp_dir.h"

namespace quenda::test {

// What a virtual fleet runs: its devices (any mix of the demo fleet, a description file and
// device lines) and the options of the run.
struct FleetRun {
    // Copies the shipped data into the fleet's folder before the start.
    bool shippedData = false;
    bool demo = false;
    // A fleet description, one device a line; written to fleet.txt in the fleet's folder.
    std::string description{};
    // One "ADDRESS MAC PRODUCT FIRMWARE PROTOCOL [!FLAG...] [NAME]" line per device.
    QStringList devices{};
    // The fleet ends (exit code 3) after three malformed requests and reports them at its end.
    bool failOnMalformed = false;
    // A safety net: the fleet ends by itself after this many seconds.
    QString exitAfter = "300";
    // Further options of quenda-devsim (--generate, --locate, --send-traps, --verbose ...).
    QStringList options{};
};

// quenda-devsim running for the length of a test, in a folder of its own or in the test's
// working folder: start() prepares the folder, starts the fleet with the shipped definition
// files and returns once the fleet listens; the fleet is stopped when the object goes away.
class VirtualFleet final {
public:
    // The fleet works in a temporary folder of its own.
    VirtualFleet();
    // The fleet works in the given folder, which the programs under test use as well.
    explicit VirtualFleet(const TempDir& folder);
    ~VirtualFleet();
    VirtualFleet(const VirtualFleet&) = delete;
    VirtualFleet& operator=(const VirtualFleet&) = delete;

    // Succeeds once the fleet listens; the failure carries the fleet's log.
    ::testing::AssertionResult start(const FleetRun& run);
    // Stops the fleet (SIGTERM to its own process) and waits; its exit code, or -1.
    int stop() { return m_process.stop(); }
    // The fleet's log (its standard error) so far.
    std::string errorOutput() { return m_process.errorOutput(); }
    bool waitForErrorOutput(const std::string& text, int milliseconds = 5000)
    {
        return m_process.waitForErrorOutput(text, milliseconds);
    }

    const TempDir& folder() const { return *m_folder; }

private:
    std::unique_ptr<TempDir> m_ownFolder;
    const TempDir* m_folder;
    DevsimProcess m_process;
};

}  // namespace quenda::test
