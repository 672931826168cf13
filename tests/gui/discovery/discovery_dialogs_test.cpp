/*
 * Tests the Probe and Quick Connect dialogs against a fleet of virtual devices that a test starts
 * with startFleet(), or without one when no answers or only forged ones are wanted. Each dialog
 * gets the same four collaborators from the fixture: a RecordingPrompter that catches message
 * boxes, a hook that logs every change of the probing state, the RowVectorSink that receives added
 * rows, and the probe window length. Probing starts when a dialog is constructed or when Start is
 * clicked. Each test waits for the session's probing state to end through waitForWindowEnd() and
 * then checks the status texts, the table columns and rows, and what Add put in the sink.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTableView>
#include <QUdpSocket>

#include "discovery/gui/probe_dialog.h"
#include "discovery/gui/quick_connect_dialog.h"
#include "support/discovery_fleet.h"
#include "support/recording_prompter.h"
#include "support/row_vector_sink.h"

namespace quenda {
namespace {

// The probe window length passed to every dialog; the waits allow this plus 5 s.
constexpr int kWindowMs = 1500;

// Works with any session type that has isProbing() and a probingChanged signal. It returns at once
// if nothing is probing; otherwise it waits for each change until probing has stopped.
template <typename Session>
void waitForWindowEnd(Session& session)
{
    QSignalSpy changed(&session, &Session::probingChanged);
    while (session.isProbing())
        ASSERT_TRUE(changed.wait(kWindowMs + 5000));
}

// Error statuses are shown by a style sheet that names red, so this checks the style sheet, not
// the pixels.
bool isRed(const QLabel* label)
{
    return label->styleSheet().contains("red");
}

class DiscoveryDialogs : public ::testing::Test {
protected:
    // The fleet has to be running before a dialog is created, because probing starts at
    // construction.
    void startFleet() { ASSERT_TRUE(m_devsim.start(test::discoveryFleet())); }

    test::RecordingPrompter m_prompter;
    test::RowVectorSink m_table;
    test::VirtualFleet m_devsim;
    std::vector<bool> m_running;
    // Logs every running flag the dialog reports, so one complete probe leaves {true, false}.
    ProbeRunningHook m_hook = [this](bool running) { m_running.push_back(running); };
};

TEST_F(DiscoveryDialogs, ProbeDialogListsTheFleetAndAddsTickedRows)
{
    startFleet();
    ProbeDialog dialog(m_prompter, m_hook, m_table, ProbeTimings{kWindowMs});
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Probe");
    EXPECT_EQ(dialog.statusLabel()->text(), "Probing...");
    // While probing, Start, Add, Close and Select All are all disabled.
    for (QWidget* control : {static_cast<QWidget*>(dialog.startButton()), static_cast<QWidget*>(dialog.addButton()),
                             static_cast<QWidget*>(dialog.closeButton()), static_cast<QWidget*>(dialog.selectAllBox())})
        EXPECT_FALSE(control->isEnabled());
    // The window bar is above zero while the probe window is open and back at 0 once it ends.
    EXPECT_GT(dialog.windowBar()->value(), 0);
    // reject() is ignored while probing, so the dialog stays open.
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible()) << "closing is refused while probing";

    waitForWindowEnd(dialog.session());
    EXPECT_TRUE(dialog.startButton()->isEnabled());
    EXPECT_TRUE(dialog.closeButton()->isEnabled());
    EXPECT_EQ(dialog.statusLabel()->text(), "4 devices probed successfully : ");
    EXPECT_FALSE(isRed(dialog.statusLabel()));
    EXPECT_EQ(dialog.answersLabel()->text(), "4 answers");
    EXPECT_EQ(dialog.windowBar()->value(), 0);

    const QTableView* list = dialog.list();
    ASSERT_EQ(list->model()->rowCount(), 4);
    // The first three columns have fixed widths and the rest are 0 wide. The IP and Mac columns
    // may be wider than listed so a whole address fits.
    const int widths[] = {140, 110, 120, 0, 0, 0, 0, 0};
    const char* headers[] = {"Device", "IP", "Mac", "ProductID", "Version", "ProtocolVer", "nPort", "searchType"};
    for (int column = 0; column < 8; ++column) {
        if (column == 1 || column == 2)  // the address columns grow to hold a whole address
            EXPECT_GE(list->columnWidth(column), widths[column]) << column;
        else
            EXPECT_EQ(list->columnWidth(column), widths[column]) << column;
        EXPECT_EQ(list->model()->headerData(column, Qt::Horizontal).toString(), headers[column]);
    }
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), "Lab_Rack_1");
    // A device that reports no name is listed as "anonymous device".
    EXPECT_EQ(list->model()->index(1, 0).data().toString(), "anonymous device");
    EXPECT_EQ(list->model()->index(0, 1).data().toString(), "127.0.4.1");
    // The interface each device answered on: the loopback interface of the test's namespace.
    EXPECT_EQ(list->model()->headerData(ProbeListModel::kInterfaceColumn, Qt::Horizontal).toString(), "Interface");
    EXPECT_EQ(list->model()->index(0, ProbeListModel::kInterfaceColumn).data().toString(), "lo");
    EXPECT_FALSE(list->isColumnHidden(ProbeListModel::kInterfaceColumn));
    EXPECT_GT(list->columnWidth(ProbeListModel::kInterfaceColumn), 0);

    // Select All ticks every row, the last one included, so Add hands all four rows to the sink.
    dialog.selectAllBox()->click();
    EXPECT_EQ(list->model()->index(3, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    dialog.addButton()->click();
    EXPECT_EQ(dialog.statusLabel()->text(), "4 devices added successfully : ");
    EXPECT_EQ(m_table.rows.size(), 4u);

    // A second click on Select All unticks every row, so Add finds nothing to add and shows the
    // red status.
    dialog.selectAllBox()->click();
    dialog.addButton()->click();
    EXPECT_EQ(dialog.statusLabel()->text(), "No device selected : ");
    EXPECT_TRUE(isRed(dialog.statusLabel()));
    EXPECT_EQ(m_prompter.messages().size(), 1u);  // the checksum error of 127.0.4.5
    // One probe run means exactly one start and one stop reached the hook.
    EXPECT_EQ(m_running, (std::vector<bool>{true, false}));
}

TEST_F(DiscoveryDialogs, ProbeDialogProbesThroughTheInterfaceChosen)
{
    startFleet();
    ProbeDialog dialog(m_prompter, m_hook, m_table, ProbeTimings{kWindowMs});
    dialog.show();
    QComboBox* choice = dialog.interfaceBox();
    EXPECT_FALSE(choice->isEnabled()) << "no choice while probing";
    waitForWindowEnd(dialog.session());
    EXPECT_TRUE(choice->isEnabled());
    // At least the "All interfaces" entry and the namespace's loopback interface are listed.
    ASSERT_GE(choice->count(), 2);
    EXPECT_EQ(choice->itemText(0), "All interfaces");
    const int loopback = choice->findText("lo");
    ASSERT_GT(loopback, 0) << "the namespace's loopback interface is offered";

    choice->setCurrentIndex(loopback);
    dialog.startButton()->click();
    waitForWindowEnd(dialog.session());
    EXPECT_EQ(dialog.statusLabel()->text(), "4 devices probed successfully : ");
    ASSERT_EQ(dialog.list()->model()->rowCount(), 4);
    EXPECT_EQ(dialog.list()->model()->index(3, ProbeListModel::kInterfaceColumn).data().toString(), "lo");

    // An interface that went down since the dialog opened is named, and nothing is probed.
    std::vector<NetworkInterfaceInfo> interfaces = dialog.session().interfaces();
    // Only "lo" is marked down and every other interface up. The changed list is handed back to
    // the session, so the next Start names lo as skipped and probes nothing.
    for (NetworkInterfaceInfo& interface : interfaces)
        interface.up = interface.name != "lo";
    dialog.session().setInterfaces(interfaces);
    dialog.startButton()->click();
    waitForWindowEnd(dialog.session());
    EXPECT_EQ(dialog.statusLabel()->text(), "No device probed : skipped lo (down) : ");
    EXPECT_TRUE(isRed(dialog.statusLabel()));
}

TEST_F(DiscoveryDialogs, ProbeDialogShowsOneChecksumBoxAndCountsTheOtherBadAnswers)
{
    // No fleet is started here; the only answers are the ones this test forges.
    ProbeDialog dialog(m_prompter, m_hook, m_table, ProbeTimings{kWindowMs});
    dialog.show();
    QUdpSocket device;
    ASSERT_TRUE(device.bind(QHostAddress("127.0.4.9"), 2002));
    QSignalSpy appended(&dialog.session(), &ProbeSession::rowAppended);
    // Three answers that differ only in byte 9 (0x20, 0x21, 0x22), so each one appends its own
    // row. The string literal is split after "\x06" so the hex escape does not swallow the letters
    // that follow, and the length is given because the data contains NULs.
    for (char macEnd = 0x20; macEnd < 0x23; ++macEnd) {
        QByteArray answer("\x03\xA8\x16\xDA\x00\x90\xE8\x00\x00\x00\x01\x01\x00\x06" "forged\x00\x00", 22);
        answer[9] = macEnd;
        device.writeDatagram(answer, QHostAddress::LocalHost, dialog.session().localPort());
    }
    // All three rows must arrive before waiting for the window to end, otherwise the status could
    // be checked too early.
    while (appended.count() < 3)
        ASSERT_TRUE(appended.wait(kWindowMs + 5000));
    waitForWindowEnd(dialog.session());
    // Only the first checksum error raises a message box; the other two are only counted in the
    // status line.
    EXPECT_EQ(m_prompter.messages().size(), 1u);
    EXPECT_EQ(dialog.statusLabel()->text(), "3 devices probed successfully : 2 more answers with a checksum error");
    if (const QString folder = qEnvironmentVariable("QUENDA_SCREENSHOT_DIR"); !folder.isEmpty()) {
        EXPECT_TRUE(dialog.grab().save(folder + "/probe_dialog_checksum_errors.png"));
    }
}

TEST_F(DiscoveryDialogs, ProbeDialogWithoutAnswersShowsRedStatus)
{
    // Without a fleet and without being shown, the probe started at construction gets no answers.
    ProbeDialog dialog(m_prompter, m_hook, m_table, ProbeTimings{kWindowMs});
    waitForWindowEnd(dialog.session());
    EXPECT_EQ(dialog.statusLabel()->text(), "No device probed : ");
    EXPECT_TRUE(isRed(dialog.statusLabel()));
    EXPECT_EQ(dialog.answersLabel()->text(), "0 answers");
}

TEST_F(DiscoveryDialogs, QuickConnectDialogProbesAnAddressTypedInOneGoAndAdds)
{
    startFleet();
    // Quick Connect starts idle, and Add is disabled until a probe succeeds.
    QuickConnectDialog dialog(m_prompter, m_hook, m_table, ProbeTimings{kWindowMs});
    EXPECT_EQ(dialog.windowTitle(), "Quick Connect");
    EXPECT_EQ(dialog.statusLabel()->text(), "Probe a device with IP address : ");
    EXPECT_FALSE(dialog.addButton()->isEnabled());

    QTest::keyClicks(dialog.addressField(), "127.0.4.1");
    EXPECT_EQ(dialog.addressField()->text(), "127.0.4.1");
    dialog.startButton()->click();
    // While probing, the address field and Start are locked.
    EXPECT_FALSE(dialog.addressField()->isEnabled());
    EXPECT_FALSE(dialog.startButton()->isEnabled());
    waitForWindowEnd(dialog.session());
    EXPECT_EQ(dialog.statusLabel()->text(), "Succeeded in probing with IP address : ");
    // The fields show the name as the device reports it, with spaces.
    EXPECT_EQ(dialog.field(0)->text(), "Lab Rack 1");
    EXPECT_EQ(dialog.field(1)->text(), "00:90:e8:00:00:01");
    EXPECT_EQ(dialog.field(2)->text(), "07");
    EXPECT_EQ(dialog.field(3)->text(), "1.2");
    EXPECT_EQ(dialog.field(4)->text(), "1");
    EXPECT_TRUE(dialog.addButton()->isEnabled());
    EXPECT_TRUE(dialog.progressLabel()->text().isEmpty());

    // A successful Add clears the form and asks for the next address.
    dialog.addButton()->click();
    EXPECT_EQ(dialog.statusLabel()->text(), "Device added successfully : 127.0.4.1");
    EXPECT_EQ(dialog.addressLabel()->text(), "Enter new IP Address");
    EXPECT_TRUE(dialog.addressField()->text().isEmpty());
    EXPECT_TRUE(dialog.field(0)->text().isEmpty());
    ASSERT_EQ(m_table.rows.size(), 1u);
    EXPECT_EQ(m_table.rows[0].field(ColSearchType), "Quick");

    // Pasted in one go, with blanks around it.
    dialog.addressField()->insert(" 127.0.4.1 ");
    dialog.startButton()->click();
    waitForWindowEnd(dialog.session());
    dialog.addButton()->click();
    EXPECT_EQ(dialog.statusLabel()->text(), "Device already exist : ");
    EXPECT_TRUE(isRed(dialog.statusLabel()));

    // Letters are not taken; what cannot be probed says why.
    dialog.addressField()->clear();
    QTest::keyClicks(dialog.addressField(), "127.0.4.9-127.0x.4.1");
    EXPECT_EQ(dialog.addressField()->text(), "127.0.4.9-127.0.4.1");
    dialog.startButton()->click();
    EXPECT_FALSE(dialog.sweepSession().isProbing());
    EXPECT_EQ(dialog.statusLabel()->text(),
              "reversed range \"127.0.4.9-127.0.4.1\": 127.0.4.9 comes after 127.0.4.1");
    EXPECT_TRUE(isRed(dialog.statusLabel()));
}

TEST_F(DiscoveryDialogs, QuickConnectDialogSweepsARangeWithProgressAndAddsTheDevicesFound)
{
    startFleet();
    QuickConnectDialog dialog(m_prompter, m_hook, m_table, ProbeTimings{kWindowMs}, nullptr, SweepPacing{2, 10});
    QStringList progressShown;
    QObject::connect(&dialog.sweepSession(), &SweepSession::progressChanged, &dialog,
                     [&] { progressShown.append(dialog.progressLabel()->text()); });
    QTest::keyClicks(dialog.addressField(), "127.0.4.0/29");
    dialog.startButton()->click();
    EXPECT_TRUE(dialog.sweepSession().isProbing());
    EXPECT_FALSE(dialog.startButton()->isEnabled());
    EXPECT_FALSE(dialog.closeButton()->isEnabled());
    EXPECT_EQ(dialog.statusLabel()->text(), "Probing...");
    waitForWindowEnd(dialog.sweepSession());

    EXPECT_EQ(progressShown.first(), "0 of 8 addresses probed, 0 devices found");
    EXPECT_TRUE(progressShown.contains("4 of 8 addresses probed, 0 devices found") ||
                progressShown.contains("4 of 8 addresses probed, 1 device found"))
        << progressShown.join(" | ").toStdString();
    // At the end, all 8 addresses have been probed and 4 devices found; the last row is 127.0.4.5.
    EXPECT_EQ(dialog.progressLabel()->text(), "8 of 8 addresses probed, 4 devices found");
    EXPECT_EQ(dialog.progressBar()->maximum(), 8);
    EXPECT_EQ(dialog.progressBar()->value(), 8);
    EXPECT_EQ(dialog.statusLabel()->text(), "4 devices probed successfully : ");
    const QAbstractItemModel* list = dialog.deviceList()->model();
    ASSERT_EQ(list->rowCount(), 4);
    EXPECT_EQ(list->headerData(2, Qt::Horizontal).toString(), "Mac");
    EXPECT_EQ(list->index(0, 0).data().toString(), "Lab_Rack_1");
    EXPECT_EQ(list->index(3, 1).data().toString(), "127.0.4.5");
    EXPECT_EQ(list->index(3, 2).data().toString(), "00:90:e8:00:00:05");
    EXPECT_TRUE(dialog.addButton()->isEnabled());
    EXPECT_TRUE(dialog.closeButton()->isEnabled());

    dialog.addButton()->click();
    EXPECT_EQ(dialog.statusLabel()->text(), "4 devices added successfully : ");
    ASSERT_EQ(m_table.rows.size(), 4u);
    EXPECT_EQ(m_table.rows[3].field(ColName), "bad");
    EXPECT_EQ(m_table.rows[3].field(ColSearchType), "Quick");
    // Rows added from a sweep carry the search type "Quick" and the STATUS_EMPTY_ID status.
    EXPECT_EQ(m_table.rows[3].field(ColStatus), "STATUS_EMPTY_ID");
}

TEST_F(DiscoveryDialogs, QuickConnectDialogShowsEightFullRowsAndKeepsItsSizeBetweenRuns)
{
    ASSERT_TRUE(m_devsim.start({.options = {"--generate", "10"}}));
    QuickConnectDialog dialog(m_prompter, m_hook, m_table, ProbeTimings{kWindowMs});
    dialog.show();
    // The size right after show() is the reference that every later run must keep.
    const QSize size = dialog.size();
    QTest::keyClicks(dialog.addressField(), "127.1.0.1-127.1.0.10");
    dialog.startButton()->click();
    waitForWindowEnd(dialog.sweepSession());
    QTableView* list = dialog.deviceList();
    ASSERT_EQ(list->model()->rowCount(), 10);

    const QRect viewport = list->viewport()->rect();
    // The first kVisibleRows rows must lie wholly inside the viewport, so none is cut off.
    for (int row = 0; row < QuickConnectDialog::kVisibleRows; ++row)
        EXPECT_TRUE(viewport.contains(list->visualRect(list->model()->index(row, 0)))) << "row " << row;
    const int columns = list->model()->columnCount();
    for (int column = 0; column < columns; ++column) {
        // No column may be narrower than its content or its header, and the last column must end
        // inside the viewport, so the table needs no horizontal scrolling.
        EXPECT_GE(list->columnWidth(column), static_cast<QAbstractItemView*>(list)->sizeHintForColumn(column)) << "column " << column;
        EXPECT_GE(list->columnWidth(column), list->horizontalHeader()->sectionSizeHint(column)) << "column " << column;
    }
    EXPECT_LE(list->horizontalHeader()->sectionViewportPosition(columns - 1) + list->columnWidth(columns - 1),
              viewport.width());
    EXPECT_EQ(dialog.size(), size);

    // A single address, one that does not answer, a long status line: the size stays.
    dialog.addressField()->setText("127.1.0.3");
    dialog.startButton()->click();
    waitForWindowEnd(dialog.session());
    dialog.addressField()->setText("127.1.0.99");
    dialog.startButton()->click();
    waitForWindowEnd(dialog.session());
    EXPECT_EQ(dialog.statusLabel()->text(), "Failed in probing with IP address. : ");
    // This range is refused straight away as too many addresses, before any probing, and the
    // dialog keeps its size throughout.
    dialog.addressField()->setText("127.1.0.1-127.1.99.1");
    dialog.startButton()->click();
    EXPECT_NE(dialog.statusLabel()->text().indexOf("too many addresses"), -1);
    EXPECT_EQ(dialog.size(), size);
}

}  // namespace
}  // namespace quenda
