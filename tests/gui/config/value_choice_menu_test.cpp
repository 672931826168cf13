/*
 * Tests ValueChoiceMenu by opening it with choose() and driving it from inside its own event loop.
 * A zero-delay timer is queued just before choose() blocks, so it fires while the menu is up: it
 * records the texts the menu shows and where it was placed, then clicks keys that pick an item or
 * dismiss the menu. The returned identifier, the shown texts, the geometry clamped to the screen's
 * work area and the colours the menu paints are each checked against fixed expectations.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "config/gui/value_choice_menu.h"

using namespace quenda;

namespace {

// What the timer callback reads off the menu while it is still open, to be checked once choose()
// has returned.
struct Answer {
    QStringList shown;  // the texts as the menu draws them
    QRect geometry;
};

// Opens the menu at `position` and answers it with the keys once it is up.
int chooseWithKeys(ValueChoiceMenu& menu, const QPoint& position, QList<Qt::Key> keys, Answer& answer)
{
    // The callback runs only once choose() starts processing events, so the menu's actions and
    // geometry are read while it is showing, and the keys reach a live menu.
    QTimer::singleShot(0, &menu, [&menu, &answer, keys] {
        for (const QAction* action : menu.actions())
            answer.shown << action->iconText();
        answer.geometry = menu.geometry();
        for (Qt::Key key : keys)
            QTest::keyClick(&menu, key);
    });
    // choose() blocks until the clicked keys pick an item or dismiss the menu, and its result is
    // the value the tests compare.
    return menu.choose(position);
}

TEST(ValueChoiceMenuTest, ShowsAmpersandsLiterallyAndReturnsTheChosenIdentifier)
{
    // Identifiers are 1-based in the order the choices were added, and 0 means dismissed: one Down
    // from no highlight lands on "Off" (1), three Downs reach "Telnet && SSH" (3), and Escape
    // gives 0.
    const struct {
        const char* name;
        QList<Qt::Key> keys;
        int expected;
    } cases[] = {
        {"first item", {Qt::Key_Down, Qt::Key_Return}, 1},
        {"third item", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 3},
        {"dismissed", {Qt::Key_Escape}, 0},
    };
    for (const auto& c : cases) {
        ValueChoiceMenu menu;
        // Both kinds of ampersand must come back unchanged in the shown texts, so the menu keeps
        // them literal and does not treat them as mnemonics.
        for (const char* name : {"Off", "A&B", "Telnet && SSH"})
            menu.addChoice(name);
        Answer answer;
        EXPECT_EQ(chooseWithKeys(menu, QPoint(20, 20), c.keys, answer), c.expected) << c.name;
        EXPECT_EQ(answer.shown, (QStringList{"Off", "A&B", "Telnet && SSH"})) << c.name;
    }
}

TEST(ValueChoiceMenuTest, OpensInsideTheWorkAreaNearItsEdges)
{
    // The work area leaves out panels and taskbars, so it is the bound the menu has to stay
    // inside.
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* name;
        QPoint wanted;
        bool endsAtRight;
        bool endsAtBottom;
    } cases[] = {
        {"bottom right corner", work.bottomRight() - QPoint(5, 5), true, true},
        {"right edge", QPoint(work.right() - 5, work.top() + 10), true, false},
        {"bottom edge", QPoint(work.left() + 10, work.bottom() - 5), false, true},
    };
    for (const auto& c : cases) {
        ValueChoiceMenu menu;
        for (const char* name : {"9600  bps", "19200  bps", "38400  bps"})
            menu.addChoice(name);
        Answer answer;
        // Escape only closes the menu; this test looks at the placement and ignores the result.
        chooseWithKeys(menu, c.wanted, {Qt::Key_Escape}, answer);
        EXPECT_TRUE(work.contains(answer.geometry)) << c.name;
        if (c.endsAtRight)
            EXPECT_EQ(answer.geometry.right(), work.right()) << c.name;
        else
            EXPECT_EQ(answer.geometry.left(), c.wanted.x()) << c.name;
        if (c.endsAtBottom)
            EXPECT_EQ(answer.geometry.bottom(), work.bottom()) << c.name;
        else
            EXPECT_EQ(answer.geometry.top(), c.wanted.y()) << c.name;
    }
}

TEST(ValueChoiceMenuTest, DarkBlueNamesOnWhiteWhateverTheTheme)
{
    // A palette built from a dark grey base with white text, standing in for a dark desktop theme.
    QPalette dark(QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    for (const QPalette& palette : {QApplication::palette(), dark}) {
        ValueChoiceMenu menu;
        menu.setPalette(palette);
        menu.addChoice("Disabled");
        menu.addChoice("Enabled");
        // Polishing applies the style and the palette, so grab() renders the menu as it would be
        // drawn without having to show it.
        menu.ensurePolished();
        const QImage image = menu.grab().toImage();
        // A point 3 px in from the right edge at half height must be white with either palette, so
        // the menu background does not follow the theme.
        EXPECT_EQ(image.pixelColor(image.width() - 3, image.height() / 2), QColor(255, 255, 255));
        int darkBlue = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // The bool adds 0 or 1 per pixel. Pixels with blue above 90 and red and green
                // below 60 are taken as dark blue text, and more than 10 of them means the item
                // names were drawn in that colour.
                darkBlue += pixel.blue() > 90 && pixel.red() < 60 && pixel.green() < 60;
            }
        EXPECT_GT(darkBlue, 10);
        // Screenshots are written only when this environment variable names a folder.
        if (const QString folder = qEnvironmentVariable("QUENDA_SCREENSHOT_DIR"); !folder.isEmpty())
            image.save(folder + (palette == dark ? "/value_choice_menu_dark.png" : "/value_choice_menu.png"));
    }
}

}  // namespace
