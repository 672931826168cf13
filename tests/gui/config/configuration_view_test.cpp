/*
 * Drives a ConfigurationView inside a real, shown window using mouse clicks and key presses, then
 * checks the list model, the value editor and grabbed pixels. The fixture puts a QLineEdit above
 * the view so a test can move focus away. It gives the view the fixture's list model and a device
 * source that reads m_hasDevice and m_device at each call, and it waits for the window to become
 * active before any test runs. Value popups are answered from a zero-delay timer queued before the
 * click, because the menu runs its own loop and the click does not return while it is open.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "config/gui/configuration_cell_delegate.h"
#include "config/gui/configuration_value_editor.h"
#include "config/gui/configuration_view.h"
#include "config/gui/value_choice_menu.h"
#include "configuration_fixture.h"

namespace quenda {
namespace {

using Colours = ConfigurationCellDelegate::CellColours;

// What a value choice popup offered, and where.
struct PopupSeen {
    // Action texts as the menu holds them, so an ampersand appears doubled in each text.
    QStringList texts;
    // Grabbed while the menu is open, for the colour checks and the saved screenshot.
    QPixmap image;
    // Top-left corner of the menu in global screen coordinates.
    QPoint position;
    // Whether the row was already marked modified while the popup was still open, before any
    // choice was made.
    bool rowMarkedWhileOpen = false;
};

class ConfigurationViewTest : public test::ConfigurationFixture {
protected:
    void SetUp() override
    {
        test::ConfigurationFixture::SetUp();
        // Tests later replace m_device, for example with device(kStatusGetFail), and the source
        // below returns its address, so the view sees the replacement at its next query.
        m_device = device();
        auto* layout = new QVBoxLayout(&m_window);
        // A second focusable widget, used to take focus away from the view and its editor.
        m_other = new QLineEdit(&m_window);
        m_view = new ConfigurationView(&m_window);
        layout->addWidget(m_other);
        layout->addWidget(m_view);
        m_view->setListModel(&m_list);
        // Returning nullptr when m_hasDevice is false lets a test model a state with no device
        // selected.
        m_view->setSelectedDeviceSource([this] { return m_hasDevice ? &m_device : nullptr; });
        m_window.resize(560, 320);
        m_window.show();
        m_window.activateWindow();
        // QTest clicks and key presses need an active window, and the ASSERT ends the test here if
        // the window never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }

    // Gives a cell's rectangle in viewport coordinates, which both the mouse clicks and the pixel
    // reads use.
    QRect cell(int row, int column) const { return m_view->visualRect(m_list.index(row, column)); }
    void click(int row, int column)
    {
        // Clicks the cell centre on the viewport, because the view receives mouse events there and
        // not on itself.
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, cell(row, column).center());
    }
    // Focuses the row, then clicks its "Value" cell.
    void clickValue(int row)
    {
        // The first click on a row only focuses it, so the class cell is clicked first, since a
        // click there never edits.
        click(row, ConfigurationListModel::ColClass);
        click(row, ConfigurationListModel::ColValue);
    }
    // Answers the value choice popup that the next click opens: the item at the index, or
    // Escape for a negative index.
    PopupSeen answerPopup(int row, int index)
    {
        // The timer lambda fills this local through a reference while clickValue is still inside
        // the popup's loop.
        PopupSeen seen;
        // Queued before the click, so it fires from inside the popup's event loop, at a time when
        // the menu is the active popup widget.
        QTimer::singleShot(0, [&seen, row, index, this] {
            auto* menu = qobject_cast<ValueChoiceMenu*>(QApplication::activePopupWidget());
            // If no popup is open, seen stays empty and no key is sent.
            if (!menu)
                return;
            for (const QAction* action : menu->actions())
                seen.texts.append(action->text());
            seen.position = menu->pos();
            // Grabbed before the key press closes the menu.
            seen.image = menu->grab();
            seen.rowMarkedWhileOpen = m_list.isModified(row);
            // Highlighting the action makes Return trigger it; with a negative index, Escape
            // dismisses the menu without a choice.
            if (index >= 0)
                menu->setActiveAction(menu->actions().at(index));
            QTest::keyClick(menu, index >= 0 ? Qt::Key_Return : Qt::Key_Escape);
        });
        clickValue(row);
        return seen;
    }
    ConfigurationValueEditor* openEditor(int row)
    {
        clickValue(row);
        // Null when the click did not open an editor.
        return m_view->valueEditor();
    }
    // Pixels in the cell drawn in the red of stale and modified values.
    int redPixels(int row, int column)
    {
        const QImage image = m_view->viewport()->grab().toImage();
        // Inset by one pixel on every side so the grid lines are not counted.
        const QRect area = cell(row, column).adjusted(1, 1, -1, -1);
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Counts strong red with little green and blue, so the edges of red text count
                // while black, white and lavender (204, 204, 255) do not.
                count += pixel.red() > 200 && pixel.green() < 90 && pixel.blue() < 90;
            }
        return count;
    }

    QWidget m_window;
    QLineEdit* m_other = nullptr;
    ConfigurationView* m_view = nullptr;
    DeviceRow m_device;
    bool m_hasDevice = true;
};

TEST_F(ConfigurationViewTest, ListLayout)
{
    EXPECT_EQ(m_view->columnWidth(0), 150);
    EXPECT_EQ(m_view->columnWidth(1), 172);
    // The first two columns have fixed widths, while the value column stretches, so only a lower
    // bound can be checked for it.
    EXPECT_GE(m_view->columnWidth(2), 175);  // the last column reaches the view's edge
    // The header text begins with a space.
    EXPECT_EQ(m_view->model()->headerData(2, Qt::Horizontal).toString(), " Value");
    EXPECT_TRUE(m_view->showGrid());
    EXPECT_EQ(m_view->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(m_view->verticalHeader()->isVisible());
    // Column 1 holds the parameter name that the user sees.
    EXPECT_EQ(m_view->model()->data(m_list.index(BaudRate, 1)).toString(), "Baud Rate");
}

TEST_F(ConfigurationViewTest, EmptyListShowsTheHintThirtyPixelsDown)
{
    m_list.clearRows();
    const QImage image = m_view->viewport()->grab().toImage();
    // Any pixel that differs from the window background counts as ink.
    const QColor background = m_view->palette().color(QPalette::Window);
    auto inkInRows = [&](int top, int bottom) {
        int ink = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += image.pixelColor(x, y) != background;
        return ink;
    };
    // Nothing is drawn above kEmptyTextTop, and something is drawn in the 20-pixel band below it.
    EXPECT_EQ(inkInRows(0, ConfigurationView::kEmptyTextTop), 0);
    EXPECT_GT(inkInRows(ConfigurationView::kEmptyTextTop, ConfigurationView::kEmptyTextTop + 20), 0);
}

TEST_F(ConfigurationViewTest, CellColoursFollowStaleModifiedAndDetailRow)
{
    m_list.appendDetailRow();
    // The detail row is appended after the fixture's rows, so its index equals RowCount.
    const int detail = RowCount;
    m_list.markModified(BaudRate);
    const QColor black(0, 0, 0), red(255, 0, 0), lavender(204, 204, 255);
    auto colours = [&](int row, int column) {
        return ConfigurationCellDelegate::coloursFor(m_list.index(row, column));
    };
    // Plain cells take the list's text colour (black in a light theme).
    EXPECT_FALSE(colours(DeviceName, 2).text.isValid());
    // An invalid colour means the delegate leaves the palette's colour in place.
    EXPECT_FALSE(colours(DeviceName, 2).background.isValid());
    // Only the value column of a modified row turns red; its name column keeps the default colour.
    EXPECT_EQ(colours(BaudRate, 2).text, red);
    EXPECT_FALSE(colours(BaudRate, 1).text.isValid());
    // The detail row uses fixed black text on lavender instead of following the palette.
    EXPECT_EQ(colours(detail, 1).text, black);
    EXPECT_EQ(colours(detail, 1).background, lavender);

    // Drawn as computed: the marked value has red ink, the unmarked one none, the detail row
    // sits on lavender.
    EXPECT_GT(redPixels(BaudRate, 2), 0);
    EXPECT_EQ(redPixels(DeviceName, 2), 0);
    EXPECT_EQ(redPixels(BaudRate, 1), 0);
    const QImage image = m_view->viewport()->grab().toImage();
    // At the centre of the detail row's value cell the pixel is background, not text.
    EXPECT_EQ(image.pixelColor(cell(detail, 2).center()), lavender);

    m_list.setStale(true);
    // A stale list turns the text red in every column of every row, the detail row included,
    // overriding its black.
    for (int row : {int(DeviceName), int(BaudRate), detail})
        for (int column : {0, 1, 2})
            EXPECT_EQ(colours(row, column).text, red) << row << "," << column;
    EXPECT_GT(redPixels(DeviceName, 2), 0);
    EXPECT_GT(redPixels(DeviceName, 1), 0);
}

TEST_F(ConfigurationViewTest, PlainTextStaysReadableInADarkTheme)
{
    QPalette dark = m_view->palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    m_view->setPalette(dark);
    const QImage image = m_view->viewport()->grab().toImage();
    const QRect area = cell(DeviceName, 1).adjusted(1, 1, -1, -1);
    // The base is 30 bright, so any pixel with lightness above 150 shows that the name followed
    // the palette's light Text colour.
    int lightInk = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            lightInk += image.pixelColor(x, y).lightness() > 150;
    EXPECT_GT(lightInk, 0) << "the parameter name is drawn dark on the dark list";
}

TEST_F(ConfigurationViewTest, FirstClickOnlyFocusesTheRow)
{
    // A single click on the value cell of an unfocused row selects the row and does nothing else.
    click(BaudRate, 2);
    EXPECT_EQ(m_view->currentIndex().row(), BaudRate);
    EXPECT_EQ(m_view->valueEditor(), nullptr);
    EXPECT_FALSE(m_list.isModified(BaudRate));
    // Clicks in the class cell of the focused row never edit.
    click(BaudRate, 0);
    EXPECT_EQ(m_view->valueEditor(), nullptr);
    EXPECT_FALSE(m_list.isModified(BaudRate));
}

TEST_F(ConfigurationViewTest, EnumerationPopupOpensBelowTheCellMarksTheRowAndShowsAmpersandsLiterally)
{
    const PopupSeen seen = answerPopup(AccessMode, 0);
    // The menu doubles the ampersand so that Qt shows it literally, while the stored value keeps a
    // single one.
    EXPECT_EQ(seen.texts, (QStringList{"Telnet && SSH", "Off"}));
    EXPECT_TRUE(seen.rowMarkedWhileOpen);
    // The popup sits one pixel below the bottom-left corner of the value cell, mapped to global
    // coordinates.
    EXPECT_EQ(seen.position, m_view->viewport()->mapToGlobal(cell(AccessMode, 2).bottomLeft() + QPoint(0, 1)));
    EXPECT_EQ(value(AccessMode), "Telnet & SSH");
    EXPECT_TRUE(m_list.isModified(AccessMode));
}

TEST_F(ConfigurationViewTest, DismissedPopupKeepsTheTextAndTheMark)
{
    // Escape makes no choice, so the value is unchanged, but the mark set when the popup opened
    // remains.
    const PopupSeen seen = answerPopup(AccessMode, -1);
    ASSERT_EQ(seen.texts.size(), 2);
    EXPECT_EQ(value(AccessMode), "Off");
    EXPECT_TRUE(m_list.isModified(AccessMode));
}

TEST_F(ConfigurationViewTest, ReadOnlyFlagRowStillOffersItsNames)
{
    // Index 1 picks "Fixed" even though the row is a read-only flag.
    const PopupSeen seen = answerPopup(Link, 1);
    EXPECT_EQ(seen.texts, (QStringList{"Auto", "Fixed"}));
    EXPECT_EQ(value(Link), "Fixed");
}

TEST_F(ConfigurationViewTest, EnterAppendsTheUnitAfterTheNumber)
{
    ConfigurationValueEditor* editor = openEditor(BaudRate);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(m_list.isModified(BaudRate));
    // When the editor opens, it covers exactly the value cell.
    EXPECT_EQ(editor->geometry(), cell(BaudRate, 2));
    // The editor starts with the current value, unit included.
    EXPECT_EQ(editor->text(), "9600  bps");
    // Whether the typed digits replace or extend the text, the unit rule keeps only what stands
    // before the first blank, so both give "9600  bps".
    QTest::keyClicks(editor, "9600");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(value(BaudRate), "9600  bps");
    EXPECT_EQ(m_view->valueEditor(), nullptr);
    EXPECT_TRUE(m_list.isModified(BaudRate));
    // After the commit, focus returns to the view.
    EXPECT_TRUE(m_view->hasFocus());
}

TEST_F(ConfigurationViewTest, ValueTheRowCannotStoreIsRefusedWithAMessage)
{
    // The view reports refused values through the fixture's prompter, which is cleared so only the
    // messages from here are counted.
    m_view->setPrompter(&m_prompter);
    m_prompter.clear();
    ConfigurationValueEditor* editor = openEditor(BaudRate);
    ASSERT_NE(editor, nullptr);
    // Selecting all first means "fast" becomes the whole text.
    editor->selectAll();
    QTest::keyClicks(editor, "fast");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(value(BaudRate), "9600  bps") << "the value stays as it was";
    EXPECT_EQ(m_view->valueEditor(), nullptr);
    ASSERT_EQ(m_prompter.messages().size(), 1u);
    EXPECT_EQ(m_prompter.messages()[0].caption, "Error");
    EXPECT_EQ(m_prompter.messages()[0].text,
              "Baud Rate (1.1.2) takes a whole number from 0 to 4294967295; \"fast\" cannot be stored.");
}

TEST_F(ConfigurationViewTest, UnitRuleCutsAtTheFirstBlank)
{
    // Each case is typed text, unit, result. The part before the first blank is kept and joined to
    // the unit with two blanks, so "1 2 3" keeps "1". An empty typed text still gets the blanks
    // and the unit, and an empty unit leaves the text as typed, blanks included.
    const std::tuple<QString, QString, QString> cases[] = {
        {"9600", "bps", "9600  bps"},
        {"19200  bps", "bps", "19200  bps"},
        {"1 2 3", "sec", "1  sec"},
        {"", "bps", "  bps"},
        {"free text", "", "free text"},
    };
    for (const auto& [typed, unit, shown] : cases)
        EXPECT_EQ(ConfigurationValueEditor::withUnit(typed, unit), shown) << typed.toStdString();
}

TEST_F(ConfigurationViewTest, EscapeKeepsTheTextAndTheMark)
{
    ConfigurationValueEditor* editor = openEditor(Location);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "changed");
    // Escape closes the editor without writing, but the mark set when it opened stays.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(m_view->valueEditor(), nullptr);
    EXPECT_EQ(value(Location), "lab");
    EXPECT_TRUE(m_list.isModified(Location));
}

TEST_F(ConfigurationViewTest, LosingTheFocusCommitsTheText)
{
    ConfigurationValueEditor* editor = openEditor(DeviceName);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "renamed");
    m_other->setFocus();
    // processEvents lets the focus change reach the editor, which commits its text and closes.
    QApplication::processEvents();
    EXPECT_EQ(value(DeviceName), "renamed");
    EXPECT_EQ(m_view->valueEditor(), nullptr);

    // A click on another row of the list ends the edit the same way.
    editor = openEditor(Location);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "upstairs");
    // The click on another row commits the edit and also makes that row current.
    click(Firmware, 0);
    EXPECT_EQ(value(Location), "upstairs");
    EXPECT_EQ(m_view->currentIndex().row(), Firmware);
}

TEST_F(ConfigurationViewTest, RefillingTheListClosesTheEditBoxWithoutWriting)
{
    ConfigurationValueEditor* editor = openEditor(Location);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "typed");
    // Showing another class entry refills the rows, and the open editor closes without its text
    // reaching any row.
    m_list.showClassEntry(0);
    EXPECT_EQ(m_view->valueEditor(), nullptr);
    // Flushes queued events so that a deferred write would show up in the checks below.
    QApplication::processEvents();
    for (int row = 0; row < m_list.rowCount(); ++row)
        EXPECT_NE(value(row), "typed");
}

TEST_F(ConfigurationViewTest, EditBoxGrowsWithTheTextUpToTheListEdge)
{
    ConfigurationValueEditor* editor = openEditor(Location);
    ASSERT_NE(editor, nullptr);
    const QRect start = editor->geometry();
    QTest::keyClicks(editor, "x");
    // A single short character still fits, so the width stays at the starting width.
    EXPECT_EQ(editor->width(), start.width());
    QTest::keyClicks(editor, QString(60, 'W'));
    // The wanted width is the text advance plus kTextMargin, capped at the room from the editor's
    // left edge to the viewport's right edge.
    const int wanted = editor->fontMetrics().horizontalAdvance(editor->text()) + ConfigurationValueEditor::kTextMargin;
    EXPECT_EQ(editor->width(), std::min(wanted, m_view->viewport()->width() - start.x()));
    EXPECT_GT(editor->width(), start.width());
    EXPECT_LE(editor->geometry().right(), m_view->viewport()->width() - 1);
    // With far more text than fits, the right edge sits on the last viewport pixel.
    QTest::keyClicks(editor, QString(200, 'W'));
    EXPECT_EQ(editor->geometry().right(), m_view->viewport()->width() - 1);
}

TEST_F(ConfigurationViewTest, RowsThatCannotBeEditedIgnoreValueClicks)
{
    // Even a value click on a focused row opens nothing and marks nothing for these two rows.
    for (int row : {Firmware, Reserved}) {
        clickValue(row);
        EXPECT_EQ(m_view->valueEditor(), nullptr) << row;
        EXPECT_FALSE(m_list.isModified(row)) << row;
    }
}

TEST_F(ConfigurationViewTest, StaleListOrAFailedDeviceRefusesEdits)
{
    // Each case tries both the number row with an editor and the row with a popup, and expects
    // isEditingAllowed to report false.
    const auto refused = [this](const char* why) {
        SCOPED_TRACE(why);
        m_view->clearSelection();
        clickValue(BaudRate);
        clickValue(AccessMode);  // no popup opens: the test would block here otherwise
        EXPECT_EQ(m_view->valueEditor(), nullptr);
        EXPECT_FALSE(m_list.isModified(BaudRate));
        EXPECT_FALSE(m_list.isModified(AccessMode));
        EXPECT_FALSE(m_view->isEditingAllowed());
    };
    m_list.setStale(true);
    refused("stale");
    m_list.setStale(false);
    // A device whose get failed, then one with a correct id but no values, then no device at all:
    // each one refuses edits.
    m_device = device(kStatusGetFail);
    refused("get failed");
    m_device = device(kStatusCorrectId);
    refused("no values yet");
    m_hasDevice = false;
    refused("no device");
    m_hasDevice = true;
    m_device = device();
    // With a default device and a list that is not stale, editing is allowed again.
    EXPECT_TRUE(m_view->isEditingAllowed());
}

TEST_F(ConfigurationViewTest, DefinedValueNamesComeBackWhenTheListGetsTheFocus)
{
    // Focus leaves the view first, so the later setFocus is a real focus-in.
    m_other->setFocus();
    QApplication::processEvents();
    // "0" is written raw; on focus-in the view shows it as the defined name "Disabled", while the
    // plain number row keeps its text.
    m_list.setValueByDisplayRow(Timeout, "0");
    m_view->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(value(Timeout), "Disabled");
    EXPECT_EQ(value(BaudRate), "9600  bps");
}

TEST_F(ConfigurationViewTest, DetailConfigurationRowOpensTheConfigureMenu)
{
    QMenu configure("Configure");
    for (const char* name : {"&Web", "&Telnet", "&SSH"})
        configure.addAction(name);
    m_view->setConfigureMenu(&configure);
    m_list.appendDetailRow();
    m_device = device(kStatusGetFail);  // the popup does not depend on the values
    // One click on the detail row's name cell opens the menu.
    click(RowCount, 1);
    EXPECT_TRUE(configure.isVisible());
    configure.close();

    // Only for the products that have the row.
    m_device.setField(ColProductId, "01");
    // With product id "01", the same click leaves the menu closed.
    click(RowCount, 1);
    EXPECT_FALSE(configure.isVisible());
}

TEST_F(ConfigurationViewTest, ScreenshotWithValuesAndAModifiedRow)
{
    m_list.appendDetailRow();
    m_list.setValueByDisplayRow(BaudRate, "19200  bps");
    m_list.markModified(BaudRate);
    m_view->selectRow(Location);
    m_window.resize(560, 260);
    QApplication::processEvents();
    // Saved to the temp directory to be looked at by hand; the assertion only checks that the
    // write succeeded.
    ASSERT_TRUE(m_view->grab().save(QDir::temp().filePath("quenda-configuration-view.png")));
    EXPECT_GT(redPixels(BaudRate, 2), 0);

    // The value popup: dark blue names on white.
    const PopupSeen seen = answerPopup(AccessMode, -1);
    ASSERT_FALSE(seen.image.isNull());
    ASSERT_TRUE(seen.image.save(QDir::temp().filePath("quenda-value-choice.png")));
    const QImage popup = seen.image.toImage();
    // A pixel three in from the right edge at half height must be the menu's kBackground.
    EXPECT_EQ(popup.pixelColor(popup.width() - 3, popup.height() / 2), ValueChoiceMenu::kBackground);
    bool darkBlueInk = false;
    for (int y = 0; y < popup.height() && !darkBlueInk; ++y)
        for (int x = 0; x < popup.width() && !darkBlueInk; ++x) {
            const QColor pixel = popup.pixelColor(x, y);
            // Dark blue means blue above 90 with red and green below 60; both loops stop at the
            // first such pixel.
            darkBlueInk = pixel.blue() > 90 && pixel.red() < 60 && pixel.green() < 60;
        }
    EXPECT_TRUE(darkBlueInk);
}

}  // namespace
}  // namespace quenda
