/*
 * Checks that DelayedContextMenu::start emits menuRequested with the given point once the delay
 * has passed, and only while the busy callback returns false. While it returns true, the request
 * stays pending.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "inventory/delayed_context_menu.h"

namespace quenda {
namespace {

using namespace std::chrono_literals;

TEST(DelayedContextMenu, OpensAfterTheDelayAtTheRememberedPosition)
{
    DelayedContextMenu menu([] { return false; }, 20ms);
    QSignalSpy opened(&menu, &DelayedContextMenu::menuRequested);
    menu.start(QPoint(12, 34));
    EXPECT_EQ(opened.count(), 0);
    ASSERT_TRUE(opened.wait(2000));
    EXPECT_EQ(opened[0][0].toPoint(), QPoint(12, 34));
    EXPECT_FALSE(menu.isPending());
    // Waiting 80 ms more shows the signal fires only once per start.
    QTest::qWait(80);
    EXPECT_EQ(opened.count(), 1);
}

TEST(DelayedContextMenu, WaitsWhileARequestIsOutstanding)
{
    bool busy = true;
    DelayedContextMenu menu([&busy] { return busy; }, 10ms);
    QSignalSpy opened(&menu, &DelayedContextMenu::menuRequested);
    menu.start(QPoint(1, 1));
    QTest::qWait(60);
    EXPECT_EQ(opened.count(), 0);
    EXPECT_TRUE(menu.isPending());
    busy = false;
    ASSERT_TRUE(opened.wait(2000));
    EXPECT_EQ(opened.count(), 1);
}

}  // namespace
}  // namespace quenda
