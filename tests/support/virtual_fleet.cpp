/*
 * Turns a FleetRun into quenda-devsim arguments, writes any description file into the fleet's
 * folder, and starts the process. The folder is either owned here or borrowed from the test.
 */
#include "support/virtual_fleet.h"

#include "support/shipped_data.h"

namespace quenda::test {

// m_ownFolder is declared before m_folder, so it already exists when m_folder takes its pointer.
VirtualFleet::VirtualFleet() : m_ownFolder(std::make_unique<TempDir>()), m_folder(m_ownFolder.get()) {}

VirtualFleet::VirtualFleet(const TempDir& folder) : m_folder(&folder) {}

// The process goes before a folder of the fleet's own is removed.
VirtualFleet::~VirtualFleet()
{
    m_process.stop();
}

::testing::AssertionResult VirtualFleet::start(const FleetRun& run)
{
    if (run.shippedData)
        copyShippedData(m_folder->path());
    QStringList arguments{"--dir", QString::fromStdString(m_folder->path()), "--data", QString::fromStdString(dataDir()),
                          "--exit-after", run.exitAfter};
    if (run.demo)
        arguments << "--demo";
    if (!run.description.empty()) {
        m_folder->write("fleet.txt", run.description);
        arguments << "--fleet" << "fleet.txt";
    }
    for (const QString& line : run.devices)
        arguments << "--device" << line;
    if (run.failOnMalformed)
        arguments << "--fail-on-malformed";
    // Extra options go last, after every generated argument.
    arguments << run.options;
    if (m_process.start(arguments))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "quenda-devsim did not start:\n" << m_process.errorOutput();
}

}  // namespace quenda::test
