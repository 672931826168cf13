/*
 * Checks what DeviceList does when a row is selected, clicked or sorted, watching its signals with
 * QSignalSpy. SetUp adds three devices with product ids 01, 04 and 03 and stores credentials for
 * each one. A selection therefore passes the credential check without a prompt unless a test
 * empties the stored file.
 */
#include <QSignalSpy>

#include "device_list_fixture.h"

namespace quenda::test {
namespace {

class SelectionFlow : public DeviceListFixture {
protected:
    void SetUp() override
    {
        table().appendRow(device("four", "10.0.0.9", "00:01:02:0a:0b:01", "01"));
        table().appendRow(device("none", "10.0.0.10", "00:01:02:0a:0b:02", "04"));
        table().appendRow(device("one", "10.0.0.1", "00:01:02:0a:0b:03", "03"));
        // The stored MACs are upper case while the table holds lower case, and the check still
        // matches them.
        storeCredentials({{"00:01:02:0A:0B:01", "u", "p"}, {"00:01:02:0A:0B:02", "u", "p"},
                          {"00:01:02:0A:0B:03", "u", "p"}});
    }
};

TEST_F(SelectionFlow, SelectingARowChecksCredentialsRefreshesAndRefillsThePortFilter)
{
    QSignalSpy refresh(&list(), &DeviceList::configurationRefreshRequested);
    QSignalSpy changed(&list(), &DeviceList::selectionChanged);
    QSignalSpy ports(&list(), &DeviceList::portFilterRefilled);
    QSignalSpy portReset(&list(), &DeviceList::monitorPortSelectionReset);
    QSignalSpy stopMonitor(&list(), &DeviceList::monitoringStopRequested);

    list().select(0);
    EXPECT_EQ(table().selectedRow(), 0);
    // Selecting row 0 checks the stored credentials, marks the row correct-id and fills the first
    // slot with the stored upper-case MAC.
    EXPECT_EQ(table().field(0, ColStatus), "STATUS_CORRECT_ID");
    EXPECT_EQ(m_console.credentialSlots().first().mac, "00:01:02:0A:0B:01");
    EXPECT_EQ(refresh.count(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 0);
    EXPECT_EQ(portReset.count(), 1);
    EXPECT_EQ(stopMonitor.count(), 0);
    ASSERT_EQ(ports.count(), 1);
    // The port filter lists All ports and then one entry per port of the product; product 04 below
    // gives All ports alone.
    EXPECT_EQ(ports[0][0].toStringList(), (QStringList{"All ports", "/Port/1", "/Port/2", "/Port/3", "/Port/4"}));

    list().select(1);
    EXPECT_EQ(ports.last()[0].toStringList(), QStringList{"All ports"});
}

TEST_F(SelectionFlow, WithTheMonitorShownSelectionStopsItAndSwitchesBack)
{
    m_console.setLowerPane(LowerPane::Monitor);
    QSignalSpy stopMonitor(&list(), &DeviceList::monitoringStopRequested);
    QSignalSpy switchBack(&list(), &DeviceList::configurationViewRequested);
    QSignalSpy refresh(&list(), &DeviceList::configurationRefreshRequested);
    list().select(2);
    EXPECT_EQ(stopMonitor.count(), 1);
    // With the monitor pane shown, a new selection stops monitoring and asks for the configuration
    // view instead of a refresh.
    EXPECT_EQ(switchBack.count(), 1);
    EXPECT_EQ(refresh.count(), 0);
}

TEST_F(SelectionFlow, TheClickThatSelectedARowDoesNotCheckAgainButALaterClickDoes)
{
    storeCredentials({});
    m_prompter.queueCredentials(Credentials{"a", "b"});
    m_prompter.queueCredentials(Credentials{"a", "b"});
    list().select(1);
    // After a check that succeeded, select leaves this flag set so that the click from the same
    // action is absorbed; that click clears it.
    EXPECT_TRUE(list().isHandlingSelection());
    list().click(1);
    EXPECT_EQ(credentialPrompts().size(), 1u);
    EXPECT_FALSE(list().isHandlingSelection());

    QSignalSpy refresh(&list(), &DeviceList::configurationRefreshRequested);
    QSignalSpy ports(&list(), &DeviceList::portFilterRefilled);
    // A later click on the selected row checks again: it prompts, refreshes and refills the ports
    // once more.
    list().click(1);
    EXPECT_EQ(credentialPrompts().size(), 2u);
    EXPECT_EQ(refresh.count(), 1);
    EXPECT_EQ(ports.count(), 1);
}

TEST_F(SelectionFlow, ACancelledPromptLetsTheSameClickAskAgain)
{
    storeCredentials({});
    list().select(1);
    // With nothing queued the prompt is cancelled and the flag is not left set, so the following
    // click asks again and the status stays empty-id.
    EXPECT_FALSE(list().isHandlingSelection());
    list().click(1);
    EXPECT_EQ(credentialPrompts().size(), 2u);
    EXPECT_EQ(table().field(1, ColStatus), "STATUS_EMPTY_ID");
}

TEST_F(SelectionFlow, SelectingTheSelectedRowAgainKeepsTheMonitorRunning)
{
    list().select(0);
    m_console.setLowerPane(LowerPane::Monitor);
    QSignalSpy stopMonitor(&list(), &DeviceList::monitoringStopRequested);
    QSignalSpy portReset(&list(), &DeviceList::monitorPortSelectionReset);
    // Selecting the row that is already selected neither stops the monitor nor resets its port
    // choice.
    list().select(0);
    EXPECT_EQ(stopMonitor.count(), 0);
    EXPECT_EQ(portReset.count(), 0);
}

TEST_F(SelectionFlow, SortingByIpComparesBytesTogglesAndKeepsTheSelectedDevice)
{
    list().select(0);  // "four", 10.0.0.9
    EXPECT_TRUE(list().nextSortAscending());
    list().sortByColumn(ColIp);
    EXPECT_EQ(table().field(0, ColIp), "10.0.0.1");
    EXPECT_EQ(table().field(1, ColIp), "10.0.0.10");
    EXPECT_EQ(table().field(2, ColIp), "10.0.0.9");
    EXPECT_EQ(table().selectedRow(), 2);
    EXPECT_EQ(table().field(1, ColName), "none");
    EXPECT_EQ(table().field(1, ColPortCount), "");

    list().sortByColumn(ColName);  // the toggle is shared: this sort is descending
    EXPECT_EQ(table().field(0, ColName), "one");
    EXPECT_EQ(table().field(1, ColName), "none");
    EXPECT_EQ(table().field(2, ColName), "four");
    EXPECT_EQ(table().selectedRow(), 2);
    // Each sort flips the shared direction, so after two sorts the next one is ascending again.
    EXPECT_TRUE(list().nextSortAscending());
}

TEST_F(SelectionFlow, ASelectionReportedWhileSortingIsIgnored)
{
    QSignalSpy changed(&list(), &DeviceList::selectionChanged);
    // Calls select from inside the sort's layout change; the list ignores it, so there is no
    // selection signal and no selected row.
    QObject::connect(&table(), &DeviceTable::layoutChanged, &list(), [this] { list().select(0); });
    list().sortByColumn(ColIp);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(table().selectedRow(), -1);
}

TEST_F(SelectionFlow, ConsoleCommandsFollowTheSelectedRow)
{
    EXPECT_FALSE(isCommandEnabled(CommandId::Delete, m_console.commandContext()));
    QSignalSpy state(&m_console, &Console::stateChanged);
    list().select(0);
    EXPECT_GT(state.count(), 0);
    EXPECT_TRUE(isCommandEnabled(CommandId::Delete, m_console.commandContext()));
    EXPECT_FALSE(isCommandEnabled(CommandId::Set, m_console.commandContext()));
    table().setField(0, ColStatus, std::string(kStatusGetSuccess));
    // Set becomes enabled only once the status is get-success, while Delete needs just a selected
    // row.
    EXPECT_TRUE(isCommandEnabled(CommandId::Set, m_console.commandContext()));
    EXPECT_EQ(m_console.commandContext().selectedProductId, "01");
}

}  // namespace
}  // namespace quenda::test
