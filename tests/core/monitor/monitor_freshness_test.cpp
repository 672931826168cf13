// How fresh the monitor table is, by the clock it is given.
#include <gtest/gtest.h>

#include "monitor/monitor_freshness.h"
#include "monitor/monitor_table_model.h"

namespace quenda {
namespace {

TEST(MonitorFreshness, TellsTheTimeOfTheLastAnswerAndForgetsItWithTheTable)
{
    MonitorTableModel table;
    QDateTime now(QDate(2026, 12, 13), QTime(14, 3, 12));
    MonitorFreshness freshness(table, [&now] { return now; });
    EXPECT_EQ(freshness.text(), "") << "no ports, nothing to tell";

    table.reset(2, {"Host Mode", "TCP Port"});
    EXPECT_EQ(freshness.text(), "Waiting for the first answer");
    EXPECT_FALSE(freshness.lastUpdated());

    table.setPortTexts(1, {"TCP Server", "4001"});
    EXPECT_EQ(freshness.text(), "Updated 14:03:12 (0 s ago)");
    now = now.addSecs(5);
    EXPECT_EQ(freshness.text(), "Updated 14:03:12 (5 s ago)");
    table.setPortTexts(2, {"TCP Server", "4002"});
    EXPECT_EQ(freshness.text(), "Updated 14:03:17 (0 s ago)");
    // An answer for a port the table does not have is no update.
    now = now.addSecs(3);
    table.setPortTexts(9, {"TCP Server", "4009"});
    EXPECT_EQ(freshness.text(), "Updated 14:03:17 (3 s ago)");

    // A new port list (another device) starts over.
    table.reset(4, {"Host Mode"});
    EXPECT_EQ(freshness.text(), "Waiting for the first answer");
    table.clear();
    EXPECT_EQ(freshness.text(), "");
}

}  // namespace
}  // namespace quenda
