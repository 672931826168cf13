// The columns of the panes' lists, in the default font and in a font twice its size: the
// address columns start at their usual widths and grow to hold a whole MAC and IP address,
// and the last column of each list reaches the list's right edge.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeWidget>

#include <memory>

#include "app/console.h"
#include "config/gui/configuration_view.h"
#include "inventory/gui/device_list_view.h"
#include "locator/gui/locating_server_pane.h"
#include "locator/locating_server.h"
#include "monitor/gui/monitor_pane.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"
#include "traps/gui/trap_pane.h"

namespace quenda {
namespace {

// The widest text a MAC and an IPv4 address can take; address columns must be at least this wide
// in the current font.
constexpr auto kFullMac = "00:11:22:33:44:55";
constexpr auto kFullIp = "255.255.255.255";

// Returns the right edge, in viewport coordinates, of the column shown last. If that column is
// hidden it moves to lower logical indexes until one is visible, stopping at column 0 even if it
// is hidden.
int rightEdgeOfLastColumn(const QTableView& view)
{
    const int last = view.horizontalHeader()->logicalIndex(view.horizontalHeader()->count() - 1);
    int column = last;
    while (column > 0 && view.isColumnHidden(column))
        --column;
    return view.columnViewportPosition(column) + view.columnWidth(column);
}

// The parameter is the font size in percent of the default font.
class ListColumns : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        QFont font = m_defaultFont;
        // For example a 9-point default font at parameter 200 becomes 18 points.
        font.setPointSizeF(font.pointSizeF() * GetParam() / 100.0);
        QApplication::setFont(font);
    }
    // Restores the application font so the next test starts from the default size.
    void TearDown() override { QApplication::setFont(m_defaultFont); }

    // Shows the widget at the size, so that its lists lay out their columns.
    static void showAt(QWidget& widget, QSize size)
    {
        widget.resize(size);
        widget.show();
        QApplication::processEvents();
    }

    // Captured when the fixture is built, before SetUp changes the application font, so scaling
    // and restoring both start from the same default.
    const QFont m_defaultFont = QApplication::font();
};

TEST_P(ListColumns, DeviceListHoldsWholeAddressesAndStretchesTheMacColumn)
{
    // Nine columns with headers only for the first three; columns 3 to 8 must stay hidden at width
    // zero with a fixed resize mode.
    QStandardItemModel devices(1, 9);
    devices.setHorizontalHeaderLabels({"Device", "IP", "MAC"});
    devices.setItem(0, 1, new QStandardItem("255.255.255.255"));
    devices.setItem(0, 2, new QStandardItem("00:90:e8:dd:dd:08"));
    DeviceListView view;
    view.setModel(&devices);
    const QFontMetrics metrics = view.fontMetrics();
    const int macWidth = view.columnWidth(2);

    // The device column keeps 110 whatever the font, while each address column takes at least 100
    // or the width of its widest text.
    EXPECT_EQ(view.columnWidth(0), 110);
    EXPECT_GE(view.columnWidth(1), std::max(100, metrics.horizontalAdvance(kFullIp)));
    EXPECT_GE(macWidth, std::max(100, metrics.horizontalAdvance(kFullMac)));
    for (int column = 3; column < 9; ++column) {
        EXPECT_EQ(view.columnWidth(column), 0) << column;
        EXPECT_EQ(view.horizontalHeader()->sectionResizeMode(column), QHeaderView::Fixed) << column;
    }

    // The view is 200 wider than its three visible columns, so the last visible column must
    // stretch to the viewport's edge.
    showAt(view, QSize(view.columnWidth(0) + view.columnWidth(1) + macWidth + 200, 200));
    EXPECT_EQ(rightEdgeOfLastColumn(view), view.viewport()->width());
    // At 150 pixels the MAC column must not shrink below the width it had before being shown.
    showAt(view, QSize(150, 200));
    EXPECT_GE(view.columnWidth(2), macWidth) << "a narrow pane scrolls rather than cut the MAC";
}

TEST_P(ListColumns, ConfigurationTableFillsItsPane)
{
    ConfigurationView view;
    showAt(view, QSize(1200, 400));
    // The first two columns keep fixed widths of 150 and 172 in either font.
    EXPECT_EQ(view.columnWidth(0), 150);
    EXPECT_EQ(view.columnWidth(1), 172);
    EXPECT_EQ(rightEdgeOfLastColumn(view), view.viewport()->width());
    showAt(view, QSize(300, 400));
    EXPECT_GE(view.columnWidth(2), 175) << "the value column keeps its width in a narrow pane";
}

TEST_P(ListColumns, MonitorTableFillsItsPane)
{
    QStandardItemModel ports(2, 3);
    ports.setHorizontalHeaderLabels({"Port Index", "Status", "Tx Bytes"});
    ports.setItem(0, 1, new QStandardItem("Listening"));
    MonitorPane view;
    view.setModel(&ports);
    showAt(view, QSize(900, 300));
    // The status column is at least as wide as the one status text filled in.
    EXPECT_GE(view.columnWidth(1), view.fontMetrics().horizontalAdvance("Listening"));
    EXPECT_EQ(rightEdgeOfLastColumn(view), view.viewport()->width());
}

TEST_P(ListColumns, TrapTreeFillsItsPaneAndScrollsForLongLines)
{
    TrapPane pane;
    showAt(pane, QSize(400, 300));
    // With one short trap in a 400-pixel pane, the single column matches the viewport width.
    pane.addTraps({TrapRecord{TrapVersion::V1, {"IP : 127.0.0.1", "TrapOID : Login Failure Notification"}, {}}});
    QApplication::processEvents();
    QTreeWidget* tree = pane.tree();
    EXPECT_EQ(tree->columnWidth(0), tree->viewport()->width());

    // 120 wide characters make a line far longer than the pane. Expanding the first top-level item
    // lays out the lines beneath it, so the column grows past the viewport and a horizontal scroll
    // range appears.
    const std::string longLine = "SnmpTrapEnterprise : " + std::string(120, 'W');
    pane.addTraps({TrapRecord{TrapVersion::V2, {longLine}, {}}});
    tree->expandItem(tree->topLevelItem(0));
    QApplication::processEvents();
    EXPECT_GT(tree->columnWidth(0), tree->viewport()->width());
    EXPECT_GT(tree->horizontalScrollBar()->maximum(), 0);
}

TEST_P(ListColumns, LocatingServerTableHoldsWholeAddressesAndFillsItsPane)
{
    test::TempDir dir;
    test::RecordingPrompter prompter;
    // A console over a temporary working directory supplies the device list, lower-pane state and
    // prompter the server is built from.
    Console console(WorkingDirectory(dir.path()), prompter);
    LocatingServer server(console.deviceList(), console.state().lowerPane, console.prompter());
    LocatingServerPane pane(server);
    QTableView* view = pane.view();
    const QFontMetrics metrics = view->fontMetrics();
    // Columns 3 and 4 hold the MAC and IP; column 5 keeps a fixed 70.
    EXPECT_GE(view->columnWidth(3), std::max(100, metrics.horizontalAdvance(kFullMac)));
    EXPECT_GE(view->columnWidth(4), std::max(100, metrics.horizontalAdvance(kFullIp)));
    EXPECT_EQ(view->columnWidth(5), 70);

    // The sum of all fourteen column widths; showing the pane 300 wider leaves room the last
    // column must fill.
    int columnsWidth = 0;
    for (int column = 0; column < 14; ++column)
        columnsWidth += view->columnWidth(column);
    showAt(pane, QSize(columnsWidth + 300, 300));
    EXPECT_EQ(rightEdgeOfLastColumn(*view), view->viewport()->width());
}

// Each ListColumns test runs once at 100 and once at 200 percent font size.
INSTANTIATE_TEST_SUITE_P(FontScale, ListColumns, ::testing::Values(100, 200));

}  // namespace
}  // namespace quenda
