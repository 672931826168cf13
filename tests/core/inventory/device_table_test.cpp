/*
 * Checks DeviceTable on its own as a Qt item model: its columns and headers, the 700-row cap,
 * exact byte matching of MACs, range-checked field access, how the selected row follows removals,
 * and the modified flag. Each test builds a fresh table and fills it from the local row() helper,
 * whose rows carry the empty-id status.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "inventory/device_table.h"

namespace quenda {
namespace {

DeviceRow row(const std::string& name, const std::string& mac)
{
    DeviceRow result;
    result.fields = {name, "10.0.0.1", mac, "01", "1.0", "2", "4", "probe", std::string(kStatusEmptyId)};
    return result;
}

TEST(DeviceTable, ShowsNineFieldsAndTheInterfaceWithThreeHeaders)
{
    DeviceTable table;
    // There are ten columns: the nine stored fields plus one for the interface name, and header
    // text stops after MAC.
    EXPECT_EQ(table.columnCount(), 10);
    const QStringList expected{"Device", "IP", "MAC", "", "", "", "", "", "", ""};
    for (int column = 0; column < 10; ++column)
        EXPECT_EQ(table.headerData(column, Qt::Horizontal).toString(), expected[column]) << column;
    DeviceRow device = row("dev", "00:01:02:0a:0b:0c");
    device.setInterfaceName("qsite2");
    table.appendRow(device);
    EXPECT_EQ(table.data(table.index(0, ColMac)).toString(), "00:01:02:0a:0b:0c");
    EXPECT_EQ(table.data(table.index(0, ColStatus)).toString(), "STATUS_EMPTY_ID");
    EXPECT_EQ(table.data(table.index(0, ColInterface)).toString(), "qsite2");
    // The interface is shown, not a field of the device list file.
    EXPECT_EQ(table.field(0, ColInterface), "");
}

TEST(DeviceTable, HoldsAtMost700Rows)
{
    DeviceTable table;
    // appendRow returns the index of the new row, so the i-th append must return i; a 701st append
    // returns -1 and the count stays at 700.
    for (int i = 0; i < 700; ++i)
        ASSERT_EQ(table.appendRow(row("d" + std::to_string(i), "m" + std::to_string(i))), i);
    EXPECT_TRUE(table.isFull());
    EXPECT_EQ(table.appendRow(row("extra", "x")), -1);
    EXPECT_EQ(table.count(), 700);
}

TEST(DeviceTable, FindByMacComparesBytes)
{
    DeviceTable table;
    table.appendRow(row("a", "00:01:02:0a:0b:0c"));
    table.appendRow(row("b", "00:01:02:0a:0b:0d"));
    table.appendRow(row("c", "00:01:02:0a:0b:0d"));
    // Two rows share the MAC ending 0d and the first of them, index 1, is returned; an upper-case
    // copy and an empty MAC both find nothing.
    EXPECT_EQ(table.findByMac("00:01:02:0a:0b:0d"), 1);
    EXPECT_EQ(table.findByMac("00:01:02:0A:0B:0D"), -1);
    EXPECT_EQ(table.findByMac(""), -1);
}

TEST(DeviceTable, FieldsOutsideTheTableReadEmptyAndIgnoreWrites)
{
    DeviceTable table;
    table.appendRow(row("a", "m"));
    QSignalSpy changed(&table, &DeviceTable::dataChanged);
    EXPECT_EQ(table.field(5, ColName), "");
    EXPECT_EQ(table.field(0, 9), "");
    EXPECT_EQ(table.field(-1, 0), "");
    table.setField(5, ColName, "x");
    table.setField(0, -1, "x");
    // Reads outside the table give an empty string and writes there emit no dataChanged; only the
    // valid write below emits one.
    EXPECT_EQ(changed.count(), 0);
    table.setField(0, ColStatus, std::string(kStatusCorrectId));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(table.field(0, ColStatus), "STATUS_CORRECT_ID");
}

TEST(DeviceTable, RemovingRowsKeepsTheSelectionOnItsDevice)
{
    DeviceTable table;
    for (const char* name : {"a", "b", "c", "d", "e"})
        table.appendRow(row(name, name));
    table.setSelectedRow(2);
    // Removing row 0 shifts the selected c from index 2 to 1; removing row 3, which lies after the
    // selection, leaves it at 1.
    table.removeDevice(0);
    EXPECT_EQ(table.selectedRow(), 1);
    EXPECT_EQ(table.selectedDevice()->field(ColName), "c");
    table.removeDevice(3);
    EXPECT_EQ(table.selectedRow(), 1);
    table.removeDevice(1);  // the selected row itself: the next row takes its index
    EXPECT_EQ(table.selectedRow(), 1);
    EXPECT_EQ(table.selectedDevice()->field(ColName), "d");
    // When the selected row is the last one, removing it moves the selection to the row before it,
    // index 0; removing the only row leaves no selection.
    table.removeDevice(1);
    EXPECT_EQ(table.selectedRow(), 0);
    table.removeDevice(0);
    EXPECT_EQ(table.selectedRow(), -1);
    EXPECT_EQ(table.selectedDevice(), nullptr);
}

TEST(DeviceTable, SelectionOutsideTheTableMeansNone)
{
    DeviceTable table;
    table.appendRow(row("a", "a"));
    QSignalSpy selected(&table, &DeviceTable::selectedRowChanged);
    // An index past the end leaves the selection at -1 and emits nothing, because it was already
    // none; selecting row 0 twice emits once.
    table.setSelectedRow(3);
    EXPECT_EQ(table.selectedRow(), -1);
    EXPECT_EQ(selected.count(), 0);
    table.setSelectedRow(0);
    table.setSelectedRow(0);
    EXPECT_EQ(selected.count(), 1);
}

TEST(DeviceTable, RemembersWhetherItChanged)
{
    DeviceTable table;
    table.appendRow(row("a", "a"));
    EXPECT_TRUE(table.isModified());
    table.clearModified();
    // Writing the value a field already holds does not set the modified flag again.
    table.setField(0, ColName, "a");
    EXPECT_FALSE(table.isModified());
    table.setField(0, ColName, "b");
    EXPECT_TRUE(table.isModified());
}

}  // namespace
}  // namespace quenda
