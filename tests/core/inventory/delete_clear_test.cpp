/*
 * Tests deleteSelected, deleteAll and clearAllCredentials on three devices. Each device has stored
 * credentials and memo and diagnosis files, and there is one extra credential entry whose MAC is
 * in no row. The tests check that exactly the matching entries and files go, which row is selected
 * afterwards, which signals reach the panes, and that the console's deleting flag is clear again.
 */
#include <QSignalSpy>

#include <filesystem>

#include "device_list_fixture.h"
#include "inventory/credential_store.h"

namespace quenda::test {
namespace {

class DeleteAndClear : public DeviceListFixture {
protected:
    void SetUp() override
    {
        addDevices(3);
        storeCredentials({{"00:01:02:0A:0B:00", "u0", "p0"}, {"00:01:02:0A:0B:01", "u1", "p1"},
                          {"00:01:02:0A:0B:02", "u2", "p2"}, {"AA:BB:CC:DD:EE:FF", "other", "x"}});
        // Per-device files are named after the MAC in lower case with dashes, the form deletion
        // has to match.
        std::filesystem::create_directory(m_dir.file("memo"));
        std::filesystem::create_directory(m_dir.file("diagnosis"));
        for (int i = 0; i < 3; ++i) {
            const std::string mac = "00-01-02-0a-0b-0" + std::to_string(i);
            m_dir.write("memo/" + mac + "_memo.dat", "note");
            m_dir.write("diagnosis/" + mac + "_port1.txt", "x");
        }
    }

    std::vector<std::string> storedMacs()
    {
        // Reads the store back from its file through a new CredentialStore, so the result is what
        // was saved.
        CredentialStore store(list().credentialStorePath(), m_prompter);
        store.load();
        std::vector<std::string> macs;
        for (int i = 0; i < store.count(); ++i)
            macs.push_back(store.get(i)->mac);
        return macs;
    }
    std::vector<std::string> names()
    {
        std::vector<std::string> result;
        for (const DeviceRow& row : table().rows())
            result.push_back(row.field(ColName));
        return result;
    }
};

TEST_F(DeleteAndClear, DeletingTheLastOfThreeSelectsTheNewLastRow)
{
    list().select(2);
    QSignalSpy changed(&list(), &DeviceList::selectionChanged);
    list().deleteSelected();
    EXPECT_EQ(names(), (std::vector<std::string>{"dev0", "dev1"}));
    // Deleting row 2 of three selects the new last row, 1. selectionChanged fires once with 1, and
    // the slot takes dev1's MAC.
    EXPECT_EQ(table().selectedRow(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 1);
    EXPECT_EQ(m_console.credentialSlots().first().mac, "00:01:02:0A:0B:01");
    EXPECT_FALSE(m_console.isDeleting());
}

TEST_F(DeleteAndClear, DeletingTheMiddleRowSelectsTheRowThatMovedIntoItsPlace)
{
    list().select(1);
    list().deleteSelected();
    EXPECT_EQ(names(), (std::vector<std::string>{"dev0", "dev2"}));
    EXPECT_EQ(table().selectedRow(), 1);
    // dev2 moved into row 1. It has stored credentials, so the row shows STATUS_CORRECT_ID.
    EXPECT_EQ(table().field(1, ColStatus), "STATUS_CORRECT_ID");
}

TEST_F(DeleteAndClear, DeleteRemovesTheCredentialsAndFilesOfExactlyThatDevice)
{
    list().select(1);
    list().deleteSelected();
    // AA:BB:CC:DD:EE:FF belongs to no row, so it survives.
    EXPECT_EQ(storedMacs(), (std::vector<std::string>{"00:01:02:0A:0B:00", "00:01:02:0A:0B:02", "AA:BB:CC:DD:EE:FF"}));
    EXPECT_FALSE(m_dir.exists("memo/00-01-02-0a-0b-01_memo.dat"));
    EXPECT_FALSE(m_dir.exists("diagnosis/00-01-02-0a-0b-01_port1.txt"));
    for (const char* kept : {"memo/00-01-02-0a-0b-00_memo.dat", "memo/00-01-02-0a-0b-02_memo.dat",
                             "diagnosis/00-01-02-0a-0b-00_port1.txt", "diagnosis/00-01-02-0a-0b-02_port1.txt"})
        EXPECT_TRUE(m_dir.exists(kept)) << kept;
}

TEST_F(DeleteAndClear, ADeviceWithADamagedMacLeavesOtherDevicesFilesAlone)
{
    // With an empty MAC, the row is still removed, but no memo file is deleted.
    table().setField(1, ColMac, "");
    list().select(1);
    list().deleteSelected();
    EXPECT_EQ(table().count(), 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(m_dir.exists("memo/00-01-02-0a-0b-0" + std::to_string(i) + "_memo.dat"));
}

TEST_F(DeleteAndClear, DeletingTheOnlyRowEmptiesThePanes)
{
    // Clears the three fixture rows so that the single appended row is the only one.
    list().deleteAll();
    table().appendRow(device("solo", "10.0.0.5", "00:01:02:0a:0b:05"));
    list().select(0);
    QSignalSpy listCleared(&list(), &DeviceList::configurationListCleared);
    QSignalSpy memoCleared(&list(), &DeviceList::memoCleared);
    QSignalSpy refresh(&list(), &DeviceList::configurationRefreshRequested);
    list().deleteSelected();
    EXPECT_EQ(table().count(), 0);
    EXPECT_EQ(table().selectedRow(), -1);
    EXPECT_EQ(listCleared.count(), 1);
    EXPECT_EQ(memoCleared.count(), 1);
    EXPECT_EQ(refresh.count(), 1);
}

TEST_F(DeleteAndClear, DeleteWithoutASelectionDoesNothing)
{
    list().deleteSelected();
    EXPECT_EQ(table().count(), 3);
}

TEST_F(DeleteAndClear, DeleteAllRemovesEveryRowItsCredentialsAndFiles)
{
    list().select(1);
    m_console.setLowerPane(LowerPane::Monitor);
    QSignalSpy switchBack(&list(), &DeviceList::configurationViewRequested);
    QSignalSpy memoCleared(&list(), &DeviceList::memoCleared);
    list().deleteAll();
    EXPECT_EQ(table().count(), 0);
    EXPECT_EQ(table().selectedRow(), -1);
    // Only the entry whose MAC matches no row is left.
    EXPECT_EQ(storedMacs(), (std::vector<std::string>{"AA:BB:CC:DD:EE:FF"}));
    EXPECT_TRUE(std::filesystem::is_empty(m_dir.file("memo")));
    EXPECT_TRUE(std::filesystem::is_empty(m_dir.file("diagnosis")));
    EXPECT_EQ(switchBack.count(), 1);
    EXPECT_EQ(memoCleared.count(), 1);
    EXPECT_FALSE(m_console.isDeleting());
}

TEST_F(DeleteAndClear, ListNotificationsDuringADeleteReMarkTheSelection)
{
    list().select(0);
    m_console.setLowerPane(LowerPane::Monitor);
    QSignalSpy remark(&list(), &DeviceList::selectionRemarkRequested);
    QSignalSpy stopMonitor(&list(), &DeviceList::monitoringStopRequested);
    // Outside a delete, listChanged asks for no re-mark. The connection below makes it run during
    // deleteSelected.
    list().listChanged();
    EXPECT_EQ(remark.count(), 0);
    QObject::connect(&table(), &DeviceTable::rowsRemoved, &list(), [this] { list().listChanged(); });
    list().deleteSelected();
    EXPECT_GE(remark.count(), 1);
    EXPECT_GE(stopMonitor.count(), 1);
}

TEST_F(DeleteAndClear, ClearEmptiesTheStoreTheSlotAndEveryStatus)
{
    list().select(0);
    // Row 1 is not selected. It still has to end as STATUS_EMPTY_ID, so clearing resets every row.
    table().setField(1, ColStatus, std::string(kStatusGetSuccess));
    QSignalSpy valuesCleared(&list(), &DeviceList::configurationValuesCleared);
    list().clearAllCredentials();
    EXPECT_EQ(pwdFile(), "");
    EXPECT_TRUE(m_console.credentialSlots().first().mac.empty());
    EXPECT_TRUE(m_console.credentialSlots().first().password.empty());
    for (int row = 0; row < table().count(); ++row)
        EXPECT_EQ(table().field(row, ColStatus), "STATUS_EMPTY_ID");
    EXPECT_EQ(valuesCleared.count(), 1);
}

TEST_F(DeleteAndClear, ClearWithTheMonitorShownStopsItAndSwitchesBack)
{
    m_console.setLowerPane(LowerPane::Monitor);
    QSignalSpy stopMonitor(&list(), &DeviceList::monitoringStopRequested);
    QSignalSpy switchBack(&list(), &DeviceList::configurationViewRequested);
    QSignalSpy valuesCleared(&list(), &DeviceList::configurationValuesCleared);
    list().clearAllCredentials();
    EXPECT_EQ(stopMonitor.count(), 1);
    EXPECT_EQ(switchBack.count(), 1);
    // With the monitor shown, clearing stops it and switches back instead of emitting
    // configurationValuesCleared.
    EXPECT_EQ(valuesCleared.count(), 0);
}

}  // namespace
}  // namespace quenda::test
