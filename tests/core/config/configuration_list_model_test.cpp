/*
 * Tests ConfigurationListModel, the filtered view over ParameterModel's rows, with the QX400
 * definitions from the test data folder. SetUp has RequestBuilder build a Get request, which fills
 * the model and emits classFilterReloaded once without prompting. The tests then cover class and
 * port filters, the mapping between display rows and model rows, modified marks, the appended
 * detail row, names for defined values, the stale flag and a failed load.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "config/configuration_list_model.h"
#include "config/request_builder.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

// QX400 (product "01", firmware 2.1) as shipped: System rows 0..7, Administration 8..13,
// Network 14..21, SNMP 22..29, four serial ports 30..113, Locating Server 114..122 with
// five hidden rows at its end.
constexpr int kPortClassFirstRow = 30;
// 114 + 9 rows of Locating Server gives 123.
constexpr int kRowCount = 123;

DeviceRow qx400()
{
    DeviceRow row;
    // The product code "01" and firmware "2.1" select the QX400 definitions. The last field is the
    // successful Get status.
    row.fields = {"dev", "127.0.0.2", "00:11:22:aa:bb:cc", "01", "2.1", "1", "4", "Quick",
                  std::string(kStatusGetSuccess)};
    return row;
}

class ConfigurationListModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSignalSpy reloaded(&m_list, &ConfigurationListModel::classFilterReloaded);
        ASSERT_TRUE(m_builder.buildGet(qx400(), m_slot, 0));
        ASSERT_EQ(reloaded.count(), 1);
        ASSERT_TRUE(m_prompter.entries().empty());
    }

    QString cell(int row, int column) const { return m_list.data(m_list.index(row, column)).toString(); }

    test::RecordingPrompter m_prompter;
    // Members are built in declaration order, and each one takes a reference to the ones above it.
    // The prompter, model, list and builder must keep this order.
    ParameterModel m_model{m_prompter};
    ConfigurationListModel m_list{m_model};
    CredentialSlot m_slot;
    RequestBuilder m_builder{WorkingDirectory(test::dataDir()), m_model, m_list, m_prompter, [] { return 100; }};
};

TEST_F(ConfigurationListModelTest, ShowsEveryRowWithClassAndParameterCells)
{
    ASSERT_EQ(m_list.rowCount(), kRowCount);
    EXPECT_EQ(m_list.columnCount(), 3);
    EXPECT_EQ(m_list.headerData(0, Qt::Horizontal).toString(), "class");
    EXPECT_EQ(m_list.headerData(1, Qt::Horizontal).toString(), "parameter");
    EXPECT_EQ(m_list.headerData(2, Qt::Horizontal).toString(), " Value");
    EXPECT_EQ(cell(1, 0), "System");
    EXPECT_EQ(cell(1, 1), "Firmware Version");
    EXPECT_EQ(cell(1, 2), "");
    // Each port has 21 rows, so row 30 + 21 = 51 is the first row of port 2.
    EXPECT_EQ(cell(kPortClassFirstRow + 21, 0), "Serial Port/2");
    EXPECT_EQ(cell(kPortClassFirstRow + 21, 1), "Port Alias");
    // Hidden rows keep their place with empty cells.
    EXPECT_EQ(m_list.accessCode(kRowCount - 1), AccessCode::Hidden);
    EXPECT_EQ(cell(kRowCount - 1, 0), "");
    EXPECT_EQ(cell(kRowCount - 1, 1), "");
    // AccessCodeRole gives the hidden code as the integer 3.
    EXPECT_EQ(m_list.data(m_list.index(kRowCount - 1, 0), ConfigurationListModel::AccessCodeRole).toInt(), 3);
    EXPECT_EQ(m_list.classFilterEntries(),
              (QStringList{"All classes", "System", "Administration", "Network", "SNMP", "Serial Port",
                           "Locating Server"}));
}

TEST_F(ConfigurationListModelTest, ClassEntryShowsItsRowsAndWritesByModelRowLandOnThem)
{
    // Entry 3 is Network, after All classes, System and Administration, so model rows 14..21 are
    // shown. Model row 15 is then display row 1.
    m_list.showClassEntry(3);
    EXPECT_EQ(m_model.classFilterIndex(), 3);
    ASSERT_EQ(m_list.rowCount(), 8);
    EXPECT_EQ(m_list.firstModelRow(), 14);
    EXPECT_EQ(cell(0, 1), "IP Mode");
    m_list.setValueByModelRow(15, "10.0.0.1");
    EXPECT_EQ(cell(1, 2), "10.0.0.1");
    // Rows not shown, and rows outside the model, are ignored.
    m_list.setValueByModelRow(13, "x");
    m_list.setValueByModelRow(22, "x");
    m_list.setValueByModelRow(-1, "x");
    m_list.setValueByModelRow(7000, "x");
    m_list.setValueByDisplayRow(8, "x");
    for (int row = 0; row < m_list.rowCount(); ++row)
        EXPECT_NE(cell(row, 2), "x");
    m_list.showClassEntry(0);
    EXPECT_EQ(m_list.rowCount(), kRowCount);
}

TEST_F(ConfigurationListModelTest, PortFilterShowsTheTwentyOneRowsOfAPort)
{
    // Class entry 5 is Serial Port. Port 3 starts at 30 + 2 × 21 = 72, so model row 73 is display
    // row 1.
    m_list.showPort(5, 3);
    ASSERT_EQ(m_list.rowCount(), 21);
    EXPECT_EQ(m_list.firstModelRow(), kPortClassFirstRow + 42);
    EXPECT_EQ(cell(0, 0), "Serial Port/3");
    EXPECT_EQ(m_list.selectedPort(), 3);
    m_list.setValueByModelRow(kPortClassFirstRow + 43, "9600  bps");
    EXPECT_EQ(cell(1, 2), "9600  bps");
    m_list.showPort(5, 0);  // "All ports"
    // All four ports: 4 × 21 = 84 rows.
    EXPECT_EQ(m_list.rowCount(), 84);
    EXPECT_EQ(m_model.classFilterIndex(), 5);
    // A huge port number also gives an empty list rather than rows from elsewhere.
    for (int port : {9, 1 << 30}) {  // beyond the last port: nothing to show
        m_list.showPort(5, port);
        EXPECT_EQ(m_list.rowCount(), 0);
    }
    EXPECT_EQ(ConfigurationListModel::portFilterEntries(3),
              (QStringList{"All ports", "/Port/1", "/Port/2", "/Port/3"}));
}

TEST_F(ConfigurationListModelTest, SetInPortModeSendsTheRowsOfThePortShown)
{
    m_list.showPort(5, 2);
    // Display row 1 of port 2 is model row 30 + 21 + 1 = 52, which is kPortClassFirstRow + 22.
    m_list.setValueByDisplayRow(1, "19200  bps");
    m_list.markModified(1);
    EXPECT_TRUE(m_model.isModified(kPortClassFirstRow + 22));
    // The Ok answer is queued for the prompt that buildSet shows.
    m_prompter.queueAnswer(Answer::Ok);
    const auto request = m_builder.buildSet(qx400(), m_slot);
    ASSERT_TRUE(request);
    // Header of 11 bytes, then the record of identifier 5.2.2 with the baud rate 19200.
    const std::vector<uint8_t> record(request->begin() + 11, request->end() - 2);
    EXPECT_EQ(record, (std::vector<uint8_t>{3, 5, 2, 2, 4, 0, 0x00, 0x4B, 0x00, 0x00}));
}

TEST_F(ConfigurationListModelTest, ModifiedMarksFollowTheirModelRows)
{
    QSignalSpy changed(&m_list, &QAbstractItemModel::dataChanged);
    // With no filter, display rows equal model rows. Each mark emits at least one dataChanged.
    m_list.markModified(2);
    m_list.markModified(5);
    m_list.markModified(40);
    EXPECT_GE(changed.count(), 3);
    EXPECT_TRUE(m_list.data(m_list.index(2, 2), ConfigurationListModel::ModifiedRole).toBool());
    // Only marks on rows below 5 are cleared; row 5 keeps its mark.
    m_list.clearModifiedMarksBefore(5);
    EXPECT_FALSE(m_list.isModified(2));
    EXPECT_TRUE(m_list.isModified(5));
    m_list.clearModifiedMarkOfModelRow(5);
    EXPECT_FALSE(m_list.isModified(5));
    // Port 1 starts at model row 30, so display row 10 is model row 40, which was marked before
    // the filter.
    m_list.showPort(5, 1);
    EXPECT_TRUE(m_list.isModified(10));  // model row 40
    // Clearing all marks also clears them in ParameterModel.
    m_list.clearAllModifiedMarks();
    EXPECT_FALSE(m_model.isModified(40));
}

TEST_F(ConfigurationListModelTest, DetailRowEndsTheListOfListedProducts)
{
    // The detail row is appended after the last model row. It maps to model row -1 and ignores
    // modified marks.
    m_list.appendDetailRow();
    const int last = m_list.rowCount() - 1;
    EXPECT_EQ(last, kRowCount);
    EXPECT_TRUE(m_list.isDetailRow(last));
    EXPECT_EQ(cell(last, 0), "Detail Configuration");
    EXPECT_TRUE(m_list.data(m_list.index(last, 0), ConfigurationListModel::DetailRowRole).toBool());
    EXPECT_EQ(m_list.modelRowForDisplayRow(last), -1);
    m_list.markModified(last);
    EXPECT_FALSE(m_list.isModified(last));
}

TEST_F(ConfigurationListModelTest, DefinedNumbersAreShownByName)
{
    const int baud = m_model.findRowByIdentifier("5.1.2");
    const int timeout = m_model.findRowByIdentifier("5.1.12");
    // Values are set by model row and read by display row, which are the same while all rows are
    // shown.
    m_list.setValueByModelRow(baud, "0");
    m_list.setValueByModelRow(timeout, "0  sec");
    m_list.showDefinedValueNames();
    EXPECT_EQ(cell(baud, 2), "Auto");
    EXPECT_EQ(cell(timeout, 2), "0  sec");  // only a bare number is replaced
}

TEST_F(ConfigurationListModelTest, StaleFlagChangesEveryRow)
{
    QSignalSpy changed(&m_list, &QAbstractItemModel::dataChanged);
    // The stale flag sends one dataChanged that spans every row, down to the last.
    m_list.setStale(true);
    EXPECT_TRUE(m_list.isStale());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), kRowCount - 1);
}

TEST_F(ConfigurationListModelTest, FailedLoadEmptiesTheListButKeepsTheClassFilter)
{
    DeviceRow device = qx400();
    // No definitions exist for firmware 9.9, so buildGet fails and the list is emptied. The 7
    // class filter entries stay.
    device.setField(ColFirmware, "9.9");
    EXPECT_FALSE(m_builder.buildGet(device, m_slot, 0));
    EXPECT_EQ(m_list.rowCount(), 0);
    EXPECT_EQ(m_list.classFilterEntries().size(), 7);
}

}  // namespace
}  // namespace quenda
