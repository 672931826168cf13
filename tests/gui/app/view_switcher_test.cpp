// The view switcher on its own: the hover look of its buttons and the reset that clears it
// every period, whether or not the pointer has left.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <chrono>

#include "app/gui/view_switcher.h"
#include "common/console_state.h"

namespace quenda {
namespace {

using namespace std::chrono_literals;

class ViewSwitcherTest : public ::testing::Test {
protected:
    StateFlag busy;
};

TEST_F(ViewSwitcherTest, NoFontCutsACaption)
{
    for (const double scale : {1.0, 1.5, 2.0}) {
        ViewSwitcher switcher(busy);
        QFont font = switcher.font();
        font.setPointSizeF(font.pointSizeF() * scale);
        switcher.setFont(font);
        QFont bold = font;
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        for (const auto button : {ViewSwitcher::Button::Configuration, ViewSwitcher::Button::Monitor}) {
            const QRect area = switcher.buttonRect(button);
            // The caption starts after the 22-pixel icon area and must end inside the button.
            EXPECT_LE(22 + metrics.horizontalAdvance(ViewSwitcher::buttonText(button)), area.width() - 2)
                << scale << " " << ViewSwitcher::buttonText(button).toStdString();
            EXPECT_GE(area.height(), metrics.height()) << scale;
            EXPECT_LE(area.bottom(), switcher.height() - 1) << scale;
        }
        EXPECT_GE(switcher.sizeHint().width(), switcher.buttonRect(ViewSwitcher::Button::Monitor).right());
    }
}

TEST_F(ViewSwitcherTest, HoverLookResetsAfterItsPeriod)
{
    ViewSwitcher switcher(busy, nullptr, 100ms);
    switcher.resize(switcher.sizeHint());
    switcher.show();
    const QPoint monitorButton = switcher.buttonRect(ViewSwitcher::Button::Monitor).center();
    QSignalSpy changed(&switcher, &ViewSwitcher::hoverChanged);
    // The hover starts right after a reset, so that a whole period lies ahead of the check.
    QTest::mouseMove(&switcher, monitorButton);
    if (switcher.look(ViewSwitcher::Button::Monitor) == ViewSwitcher::Look::Hover) {
        ASSERT_TRUE(changed.wait(5000));
    }

    QTest::mouseMove(&switcher, QPoint(switcher.width() - 2, 2));
    QTest::mouseMove(&switcher, monitorButton);
    ASSERT_EQ(switcher.look(ViewSwitcher::Button::Monitor), ViewSwitcher::Look::Hover);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(switcher.look(ViewSwitcher::Button::Monitor), ViewSwitcher::Look::Normal);
}

TEST_F(ViewSwitcherTest, HoverResetPeriodIsASecondUnlessGiven)
{
    EXPECT_EQ(ViewSwitcher(busy).hoverResetPeriod(), 1000ms);
    EXPECT_EQ(ViewSwitcher(busy, nullptr, 100ms).hoverResetPeriod(), 100ms);
}

}  // namespace
}  // namespace quenda
