// Finding and choosing in the device list: the filter box, the column chooser of the header,
// and choosing several rows while the current one stays the selected device.
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "app/console.h"
#include "inventory/gui/device_column_choice.h"
#include "inventory/gui/device_filter_model.h"
#include "inventory/gui/device_list_pane.h"
#include "inventory/gui/device_list_view.h"
#include "support/recording_prompter.h"
#include "support/screenshot.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

using namespace std::chrono_literals;

// Fixture with four devices. The registration file lists them, the interface file ties one MAC to
// "qsite2", and pwd.ini holds credentials for every MAC, so no choice in these tests prompts
// anyone. Members are built before the constructor body runs, so the files are written after the
// Console exists but before the pane over its device list is made.
class DeviceListFinderTest : public ::testing::Test {
protected:
    DeviceListFinderTest()
    {
        m_dir.write("Registration.txt", "Rack_East 10.0.0.9 00:01:02:0a:0b:01 01 1.0 2 probe STATUS_EMPTY_ID\n"
                                        "lab-west 10.0.0.10 00:01:02:0a:0b:02 54 2.1 2 Quick STATUS_EMPTY_ID\n"
                                        "rack_north 10.0.1.1 00:01:02:0a:0c:03 03 1.0 2 probe STATUS_EMPTY_ID\n"
                                        "store 192.168.7.40 00:01:02:0a:0b:04 90 3.2 2 probe STATUS_EMPTY_ID\n");
        m_dir.write("Registration.interfaces.txt", "00:01:02:0A:0C:03 qsite2\n");
        std::string pwd;
        // Builds pwd.ini sections [1] to [4] with MACs in upper case. Only i == 3 takes "C", so
        // section 3 reads 00:01:02:0A:0C:03 (rack_north) and, for example, i == 2 gives
        // 00:01:02:0A:0B:02 (lab-west).
        for (int i = 1; i <= 4; ++i)
            pwd += "\n[" + std::to_string(i) + "]\nMAC : 00:01:02:0A:0" + (i == 3 ? "C" : "B") + ":0" +
                   std::to_string(i) + " \nID : u \nPassword : p \n";
        m_dir.write("pwd.ini", pwd);
        m_pane = std::make_unique<DeviceListPane>(m_console.deviceList(), m_console.state().busy, nullptr, 20ms);
        m_pane->resize(420, 300);
        m_pane->show();
    }

    DeviceListView* view() { return m_pane->view(); }
    // Row numbers here are rows of the view's own model, the filtered and sorted one, so after
    // narrowing row 0 is the first row still shown, not device-list row 0.
    QPoint rowCenter(int row) { return view()->visualRect(view()->model()->index(row, 0)).center(); }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, modifiers, rowCenter(row));
    }
    // Reads column 0 of every row the view's model currently has, so the result follows both the
    // filter and the sort order.
    QStringList shownNames()
    {
        QStringList names;
        for (int row = 0; row < view()->model()->rowCount(); ++row)
            names << view()->model()->index(row, 0).data().toString();
        return names;
    }
    // Focus goes to the filter box before the keystrokes, as it would for a user typing there.
    void type(const QString& text)
    {
        m_pane->filterBox()->setFocus();
        QTest::keyClicks(m_pane->filterBox(), text);
    }

    // Declaration order is construction order: m_console's initializer uses m_dir and m_prompter,
    // so they must come first, and m_pane, declared last, is destroyed before the console.
    test::TempDir m_dir;
    test::RecordingPrompter m_prompter;
    Console m_console{WorkingDirectory(m_dir.path()), m_prompter};
    std::unique_ptr<DeviceListPane> m_pane;
};

TEST_F(DeviceListFinderTest, TypingNarrowsTheRowsToThoseHoldingTheText)
{
    struct Case {
        const char* typed;
        QStringList names;
    };
    // Matching ignores case and covers name, IP, MAC, model and the interface file. "RACK" finds
    // Rack_East and rack_north, "0A:0B" finds the three lower-case 0b MACs, and "SITE2" finds
    // rack_north only through its interface entry. "probe" stands in three rows, yet finds none.
    const Case cases[] = {
        {"", {"Rack_East", "lab-west", "rack_north", "store"}},
        {"RACK", {"Rack_East", "rack_north"}},
        {"10.0.0", {"Rack_East", "lab-west"}},
        {"0c:03", {"rack_north"}},           // part of a MAC
        {"0A:0B", {"Rack_East", "lab-west", "store"}},
        {"54", {"lab-west"}},                // the model (product id)
        {"168.7", {"store"}},
        {"probe", {}},                       // how a device was found is not searched
        {"SITE2", {"rack_north"}},           // the interface a probe found it on
        {"nothing like it", {}},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty box so earlier text does not add to the new one.
        m_pane->filterBox()->clear();
        type(c.typed);
        EXPECT_EQ(shownNames(), c.names) << c.typed;
    }
    m_pane->filterBox()->clear();
    type("rack");
    test::saveScreenshot(*m_pane, "device_list_filtered.png");
}

TEST_F(DeviceListFinderTest, CtrlFFocusesTheFilterAndEscapeEmptiesIt)
{
    // Ctrl+F is sent to the list view, not to the box; the pane is made the active window first
    // and the test expects focus to move to the filter box.
    view()->setFocus();
    QApplication::setActiveWindow(m_pane.get());
    QTest::keyClick(view(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(m_pane->filterBox()->hasFocus());
    QTest::keyClicks(m_pane->filterBox(), "west");
    EXPECT_EQ(shownNames(), QStringList{"lab-west"});
    // Escape empties the box, and all four rows come back.
    QTest::keyClick(m_pane->filterBox(), Qt::Key_Escape);
    EXPECT_TRUE(m_pane->filterBox()->text().isEmpty());
    EXPECT_EQ(view()->model()->rowCount(), 4);
}

TEST_F(DeviceListFinderTest, NarrowingNeverSelectsAnotherDevice)
{
    // With no filter, view row 2 is device row 2, so this chooses rack_north.
    clickRow(2);  // rack_north
    ASSERT_EQ(m_console.devices().selectedRow(), 2);
    QSignalSpy changed(&m_console.deviceList(), &DeviceList::selectionChanged);
    // "west" leaves only lab-west in sight. The selected device stays row 2 and no
    // selectionChanged is emitted, even after the box is cleared again.
    type("west");
    EXPECT_EQ(m_console.devices().selectedRow(), 2) << "the selected device is out of sight, not deselected";
    m_pane->filterBox()->clear();
    EXPECT_EQ(changed.count(), 0);
    const QModelIndexList marked = view()->selectionModel()->selectedRows();
    ASSERT_EQ(marked.size(), 1) << "back in sight, it is marked again";
    EXPECT_EQ(marked.first().row(), 2);

    // A click in the narrowed list selects the device behind the row clicked.
    type("lab");
    // With "lab" typed, view row 0 is lab-west, which is device-list row 1; both the selected
    // device and the chosen rows are reported in device-list rows.
    clickRow(0);
    EXPECT_EQ(m_console.devices().selectedRow(), 1);
    EXPECT_EQ(m_pane->chosenTableRows(), QList<int>{1});
}

TEST_F(DeviceListFinderTest, CtrlAndShiftChooseSeveralWhileTheCurrentOneIsTheSelectedDevice)
{
    clickRow(0);
    QSignalSpy chosen(m_pane.get(), &DeviceListPane::chosenRowsChanged);
    // Ctrl adds row 2 to the chosen rows without dropping row 0, and the row clicked last becomes
    // the selected device.
    clickRow(2, Qt::ControlModifier);
    EXPECT_EQ(m_pane->chosenTableRows(), (QList<int>{0, 2}));
    EXPECT_EQ(m_console.devices().selectedRow(), 2) << "the row clicked last is the current device";
    EXPECT_GE(chosen.count(), 1);

    // Shift adds the rows from the one clicked last.
    clickRow(3, Qt::ShiftModifier);
    EXPECT_EQ(m_pane->chosenTableRows(), (QList<int>{0, 2, 3}));
    EXPECT_EQ(m_console.devices().selectedRow(), 3);

    // Ctrl on the current row takes it out: another chosen row becomes the current device.
    clickRow(3, Qt::ControlModifier);
    EXPECT_EQ(m_pane->chosenTableRows(), (QList<int>{0, 2}));
    EXPECT_NE(m_console.devices().selectedRow(), 3);
    EXPECT_TRUE(m_pane->chosenTableRows().contains(m_console.devices().selectedRow()));
    EXPECT_TRUE(m_prompter.entries().empty()) << "stored credentials: nobody is asked";
    test::saveScreenshot(*m_pane, "device_list_chosen.png");
}

TEST_F(DeviceListFinderTest, SortingKeepsEveryChosenDeviceChosen)
{
    clickRow(0);                         // Rack_East 10.0.0.9
    clickRow(1, Qt::ControlModifier);    // lab-west 10.0.0.10
    QHeaderView* header = view()->horizontalHeader();
    // Sorting by name reorders the device list itself, so chosenTableRows afterwards gives new row
    // numbers that are read back as names. Sorted with case, "Rack_East" comes before "lab-west",
    // as upper-case letters sort first.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(ColName) + 10, header->height() / 2));
    QStringList chosenNames;
    for (int row : m_pane->chosenTableRows())
        chosenNames << QString::fromStdString(m_console.devices().field(row, ColName));
    chosenNames.sort();
    EXPECT_EQ(chosenNames, (QStringList{"Rack_East", "lab-west"}));
    EXPECT_EQ(m_console.devices().field(m_console.devices().selectedRow(), ColName), "lab-west");
}

TEST_F(DeviceListFinderTest, TheHeaderMenuShowsAndHidesTheOptionalColumnsAndTheChoiceIsKept)
{
    // The six optional columns each have a checkable action, and none is checked at the start.
    QMenu* menu = m_pane->columnMenu();
    QStringList titles;
    for (QAction* action : menu->actions()) {
        titles << action->text();
        EXPECT_TRUE(action->isCheckable());
        EXPECT_FALSE(action->isChecked()) << "only name, IP and MAC are shown at first";
    }
    EXPECT_EQ(titles, (QStringList{"Model", "Firmware", "Ports", "Found by", "Status", "Interface"}));

    QSignalSpy remembered(m_pane.get(), &DeviceListPane::shownColumnsChanged);
    const struct {
        const char* action;
        int column;
        const char* header;
    } cases[] = {{"column-model", ColProductId, "Model"},
                 {"column-status", ColStatus, "Status"},
                 {"column-found-by", ColSearchType, "Found by"},
                 {"column-interface", ColInterface, "Interface"}};
    // Each trigger shows its column with a width above zero and its header title. shownColumns
    // then lists the keys in column order, not in the order they were switched on: model,
    // found-by, status, interface.
    for (const auto& c : cases) {
        menu->findChild<QAction*>(c.action)->trigger();
        EXPECT_FALSE(view()->horizontalHeader()->isSectionHidden(c.column)) << c.action;
        EXPECT_GT(view()->horizontalHeader()->sectionSize(c.column), 0) << c.action;
        EXPECT_EQ(view()->model()->headerData(c.column, Qt::Horizontal).toString(), c.header);
    }
    EXPECT_EQ(m_pane->shownColumns(), (QStringList{"model", "found-by", "status", "interface"}));
    EXPECT_TRUE(view()->horizontalHeader()->isSectionHidden(ColFirmware));
    test::saveScreenshot(*m_pane, "device_list_columns.png");

    // Switching Model off hides it again with width zero. Five triggers made five
    // shownColumnsChanged emissions, and the last one carries the three columns still shown.
    menu->findChild<QAction*>("column-model")->trigger();
    EXPECT_TRUE(view()->horizontalHeader()->isSectionHidden(ColProductId));
    EXPECT_EQ(view()->horizontalHeader()->sectionSize(ColProductId), 0);
    ASSERT_EQ(remembered.count(), 5);

    // What the installer stores and reads back at the next start.
    DeviceColumnChoice::write(remembered.last().first().toStringList());
    EXPECT_EQ(DeviceColumnChoice::read(), (QStringList{"found-by", "status", "interface"}));
    DeviceColumnChoice::write({});
    EXPECT_TRUE(DeviceColumnChoice::read().isEmpty());
}

}  // namespace
}  // namespace quenda
