/*
 * Drives the Locating Server pane inside a composed main window. The fixture writes settings and a
 * two-device list, builds the window and shows the pane's dock. Tests send UDP reports from a
 * local socket and read the pane's table model. Reports fill rows, correct the device list written
 * when the window closes, and ask for a configuration refresh when the selected device moves. The
 * installer stops, moves and restarts the server, and unknown records raise a single notice.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QUdpSocket>

#include "app/console.h"
#include "app/gui/composition.h"
#include "app/gui/main_window.h"
#include "app/gui/shell.h"
#include "locator/gui/locating_server_installer.h"
#include "locator/gui/locating_server_pane.h"
#include "locator/locating_server.h"
#include "report_bytes.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

using test::ReportBytes;

// The port the server is expected to listen on with the settings written by the fixture.
constexpr quint16 kPort = 47500;

class LocatingServerPaneTest : public ::testing::Test {
protected:
    LocatingServerPaneTest()
    {
        m_dir.write("settings.txt", "Disable\r\npublic\r\n\r\n\r\n\r\n\r\nEnable\r\n47500\r\n3");
        m_dir.write("Registration.txt", "kiln 10.1.1.5 00:90:e8:10:00:05 93 1.3 2 probe STATUS_EMPTY_ID\n"
                                        "dock-2 127.0.1.2 00:90:e8:10:00:02 02 2.1 1 Quick STATUS_EMPTY_ID\n");
        m_window = composeMainWindow(m_console, MainWindowOptions{{}, {}, false});
        m_window->resize(1400, 700);
        m_window->show();
        m_window->dock(Pane::LocatingServer)->show();
        // The dock is shown and given 260 pixels of height, so the pane has room to lay out its
        // table.
        m_window->resizeDocks({m_window->dock(Pane::LocatingServer)}, {260}, Qt::Vertical);
    }
    // Closing the window at the end matches the program's exit path; a test that already closed it
    // closes it again here.
    ~LocatingServerPaneTest() override { m_window->close(); }

    LocatingServerPane* pane() const
    {
        return qobject_cast<LocatingServerPane*>(m_window->dock(Pane::LocatingServer)->widget());
    }
    // Found by type among the window's children; the tests require exactly such a child to exist.
    LocatingServerInstaller* installer() const { return m_window->findChild<LocatingServerInstaller*>(); }
    QAbstractItemModel* rows() const { return pane()->view()->model(); }

    // Sends the reports as devices would, waits until each has been applied to the table (every
    // report fills or updates one row) and checks the table then holds that many rows.
    void report(const std::vector<ReportBytes>& reports, int rowsAfter, quint16 port = kPort)
    {
        // The spy is made before anything is sent, so no signal is missed; each wait allows five
        // seconds for the next one.
        QSignalSpy applied(rows(), &QAbstractItemModel::dataChanged);
        QUdpSocket device;
        for (const ReportBytes& bytes : reports)
            ASSERT_GT(device.writeDatagram(bytes.datagram(), QHostAddress::LocalHost, port), 0);
        while (applied.count() < static_cast<qsizetype>(reports.size()))
            ASSERT_TRUE(applied.wait(5000)) << applied.count() << " of " << reports.size() << " reports applied";
        ASSERT_EQ(rows()->rowCount(), rowsAfter);
    }
    // A cell's text, empty for a cell that holds nothing.
    QString text(int row, int column) const { return rows()->index(row, column).data().toString(); }

    test::TempDir m_dir;
    test::RecordingPrompter m_prompter;
    Console m_console{WorkingDirectory(m_dir.path()), m_prompter, [] { return false; }};
    std::unique_ptr<MainWindow> m_window;
};

// A report for kiln with the MAC of the first listed device; only its address varies between
// calls. Its fourth and eighth ports are 0.
ReportBytes kiln(std::array<uint8_t, 4> ip)
{
    return std::move(ReportBytes().name("kiln").model("Verrin").serial("SN100005").mac({0x00, 0x90, 0xE8, 0x10, 0, 5}).ip(ip).ports({4001, 4002, 4003, 0, 4005, 4006, 7001, 0}));
}

TEST_F(LocatingServerPaneTest, ListensFromTheSettingsAndShowsFourteenColumns)
{
    ASSERT_NE(pane(), nullptr);
    ASSERT_NE(installer(), nullptr);
    EXPECT_TRUE(installer()->server().isListening());
    EXPECT_EQ(installer()->server().port(), kPort);
    EXPECT_EQ(pane()->statusText(), "Listening on UDP port 47500");
    EXPECT_EQ(m_window->dock(Pane::LocatingServer)->windowTitle(), "Locating Server");

    const QStringList headers{"Device Name", "Model Name", "Serial Number", "Mac Address", "IP Address",
                              "Port 1",      "Port 2",     "Port 3",        "Port 4",      "Port 5",
                              "Port 6",      "Port 7",     "Port 8",        "Modified Time"};
    ASSERT_EQ(rows()->columnCount(), 14);
    QTableView* view = pane()->view();
    for (int column = 0; column < 14; ++column) {
        EXPECT_EQ(rows()->headerData(column, Qt::Horizontal).toString(), headers[column]);
        if (column == 3 || column == 4 || column == 13)  // at least as wide, and wide enough for the whole text
            EXPECT_GE(view->columnWidth(column),
                      std::max(100, view->fontMetrics().horizontalAdvance(column == 3   ? "00:90:e8:10:00:05"
                                                                          : column == 4 ? "255.255.255.255"
                                                                                        : "Thu Dec 10 19:30:00 2026")))
                << column;
        else
            EXPECT_EQ(view->columnWidth(column), column >= 5 && column <= 12 ? 70 : 100) << column;
    }
    EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectRows);
    // The dock's height settles only after layout, so the test waits up to three seconds for more
    // than 100 pixels.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane()->height() > 100; }, 3000));
    // The table fills the pane except for a 20-pixel margin at the right and bottom.
    EXPECT_EQ(view->geometry(), QRect(0, 0, pane()->width() - 20, pane()->height() - 20));
}

TEST_F(LocatingServerPaneTest, ReportsFillTheTableAndCorrectTheDeviceListWrittenAtExit)
{
    // Counts the shell's requests to read the configuration view again.
    QSignalSpy refresh(&m_window->shell(), &Shell::configurationRefreshRequested);
    // Four reports, one carrying only a MAC; each adds a row, so the table ends with four.
    report({kiln({127, 0, 1, 5}),
            ReportBytes().name("dock-2").model("QX200").serial("SN100002").mac({0x00, 0x90, 0xE8, 0x10, 0, 2}).ip({127, 0, 1, 2}).ports({4001, 4002}),
            ReportBytes().name("North Gate").model("Ostrin").serial("SN100004").mac({0x00, 0x90, 0xE8, 0x10, 0, 4}).ip({127, 0, 1, 4}).ports({4001}),
            ReportBytes().mac({0x00, 0x90, 0xE8, 0x10, 0, 9})},
           4);
    EXPECT_EQ(text(0, 0), "kiln");
    EXPECT_EQ(text(0, 4), "127.0.1.5");
    EXPECT_EQ(text(0, 5), "4001");
    // Ports start at column 5, so column 8 is the fourth port: its 0 is shown as Disable, and the
    // seventh port, 7001, lands in column 11.
    EXPECT_EQ(text(0, 8), "Disable");
    EXPECT_EQ(text(0, 11), "7001");
    // The modified time is a 24-character text.
    EXPECT_EQ(text(0, 13).size(), 24);
    EXPECT_EQ(text(3, 0), "");
    EXPECT_EQ(text(3, 3), "00:90:e8:10:00:09");
    EXPECT_EQ(m_console.devices().field(0, ColIp), "127.0.1.5");
    EXPECT_EQ(m_console.devices().field(1, ColIp), "127.0.1.2");
    EXPECT_EQ(refresh.count(), 0) << "kiln is not selected";

    // The selected device moves while the configuration view shows it: the view reads it again.
    m_console.devices().setSelectedRow(0);
    // A different row of the locating table is selected, to check that the update keeps it.
    pane()->view()->selectRow(2);
    // The same device at a new address still leaves four rows; the device list and the table take
    // the new address, and one refresh is asked because row 0 is the selected device.
    report({kiln({127, 0, 2, 5})}, 4);
    EXPECT_EQ(m_console.devices().field(0, ColIp), "127.0.2.5");
    EXPECT_EQ(text(0, 4), "127.0.2.5");
    EXPECT_EQ(refresh.count(), 1);
    EXPECT_EQ(pane()->view()->selectionModel()->selectedRows().size(), 1) << "the update keeps the selection";
    EXPECT_EQ(pane()->view()->selectionModel()->selectedRows().front().row(), 2);

    pane()->resize(1300, 200);
    const QString shot = QDir::temp().filePath("quenda-locating-server.png");
    ASSERT_TRUE(m_window->dock(Pane::LocatingServer)->grab().save(shot));
    ASSERT_TRUE(m_window->grab().save(QDir::temp().filePath("quenda-locating-server-window.png")));

    // Closing writes Registration.txt: only kiln's address changes, and the devices known only
    // from reports are not added.
    m_window->close();
    EXPECT_EQ(m_dir.read("Registration.txt"), "kiln 127.0.2.5 00:90:e8:10:00:05 93 1.3 2 probe STATUS_EMPTY_ID\n"
                                              "dock-2 127.0.1.2 00:90:e8:10:00:02 02 2.1 1 Quick STATUS_EMPTY_ID\n");
}

TEST_F(LocatingServerPaneTest, TheOptionsStopMoveAndRestartTheServer)
{
    // Disabling stops the server, hides the dock and unchecks the view action.
    installer()->applyLocatingSettings(false, kPort);
    EXPECT_FALSE(installer()->server().isListening());
    EXPECT_TRUE(m_window->dock(Pane::LocatingServer)->isHidden());
    EXPECT_FALSE(m_window->action(CommandId::ViewLocatingServer)->isChecked());
    EXPECT_EQ(pane()->statusText(), "Stopped");

    // Enabling on a new port shows the pane again; a report to 47501 proves the server moved.
    installer()->applyLocatingSettings(true, 47501);
    EXPECT_TRUE(installer()->server().isListening());
    EXPECT_FALSE(m_window->dock(Pane::LocatingServer)->isHidden());
    EXPECT_TRUE(m_window->action(CommandId::ViewLocatingServer)->isChecked());
    report({kiln({127, 0, 1, 5})}, 1, 47501);
    EXPECT_EQ(pane()->statusText(), "Listening on UDP port 47501");
    // No message box was raised on the way.
    EXPECT_TRUE(m_prompter.messages().empty());
}

TEST_F(LocatingServerPaneTest, UnknownRecordsOpenOneNoticeAndTheRestGoesToTheStatusLine)
{
    // A report with an unreadable record ahead of its MAC still makes one row. Sent three times,
    // it opens one notice, while the status line keeps the detail.
    const auto strange = ReportBytes().raw({0x08, 0x01, 0x01, 0x09, 0x00}).mac({0x00, 0x90, 0xE8, 0x10, 0, 7});
    report({strange, strange, strange}, 1);
    ASSERT_EQ(m_prompter.messages().size(), 1u);
    EXPECT_EQ(m_prompter.messages()[0].text, "Unknown ID");
    EXPECT_EQ(pane()->statusText(), "Unknown ID (record type 8, 9) in a report from 127.0.0.1");
}

}  // namespace
}  // namespace quenda
