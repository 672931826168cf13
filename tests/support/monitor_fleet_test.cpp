/*
 * Runs one demo fleet for the whole suite. Each test's folder is filled with the shipped data and
 * with admin/secret credentials for the chosen devices, after which a Console opens on that
 * folder.
 */
#include "support/monitor_fleet_test.h"

#include <cctype>

#include "inventory/credential_store.h"
#include "support/shipped_data.h"

namespace quenda::test {

namespace {

// The credential file keys its entries by the MAC in capitals.
std::string upperMac(std::string mac)
{
    // The cast to unsigned char keeps std::toupper defined for bytes above 127.
    for (char& c : mac)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return mac;
}

}  // namespace

void MonitorFleetTest::SetUpTestSuite()
{
    s_fleet = new VirtualFleet;
    // A failed start aborts the suite setup. The fleet stays allocated until TearDownTestSuite.
    ASSERT_TRUE(s_fleet->start({.demo = true}));
}

void MonitorFleetTest::TearDownTestSuite()
{
    delete s_fleet;
    s_fleet = nullptr;
}

void MonitorFleetTest::openConsole(const std::vector<const DeviceRow*>& devices)
{
    copyShippedData(dir.path());
    // Existing entries are loaded first, so the appended ones are added to the shipped
    // credentials.
    CredentialStore store(dir.file(CredentialStore::kFileName), prompter);
    store.load();
    for (const DeviceRow* row : devices)
        store.append(upperMac(row->field(ColMac)), "admin", "secret");
    // The Console is built last, so it sees the finished credential file.
    console = std::make_unique<Console>(WorkingDirectory(dir.path()), prompter, [] { return false; });
}

}  // namespace quenda::test
