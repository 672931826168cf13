/*
 * Tests TrapPane's tree of recent traps: newest-first order, the cap of ten entries, renumbered
 * labels, the status line for dropped traps and the headline drawn after each label. Records carry
 * five lines whose IP, port and time seconds come from one number, so each test can tell which
 * trap ended up where. Labels are read from column 0 of the top-level items, while shownText
 * returns the full drawn text.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTreeWidget>

#include "support/screenshot.h"
#include "traps/gui/trap_pane.h"

namespace quenda {
namespace {

// IP and port take the number itself; the seconds digit takes number % 10, so record 11 ends in
// ":01".
TrapRecord record(int number, TrapVersion version)
{
    TrapRecord result;
    result.version = version;
    result.lines = {"IP : 127.0.0." + std::to_string(number), "SysUpTime : 0:20:34.56", "TrapOID : Link Down",
                    "Port : " + std::to_string(number), "Time : Sat Dec 12 20:15:0" + std::to_string(number % 10) + " 2026 "};
    return result;
}

// Reads column 0 only, which holds the label without the drawn headline.
QStringList labels(const QTreeWidget* tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts.append(tree->topLevelItem(i)->text(0));
    return texts;
}

TEST(TrapPane, TheStatusLineShowsTheDroppedCountOnceThereIsOne)
{
    TrapPane pane;
    pane.resize(300, 200);
    pane.show();
    EXPECT_FALSE(pane.status()->isVisible());
    // Any count above zero shows the line; zero hides it again.
    pane.showDropped(1234);
    EXPECT_TRUE(pane.status()->isVisible());
    EXPECT_EQ(pane.status()->text(), "Traps dropped: 1234");
    // Under the tree, not over it.
    EXPECT_GE(pane.status()->geometry().top(), pane.tree()->geometry().bottom());
    pane.showDropped(0);
    EXPECT_FALSE(pane.status()->isVisible());
}

TEST(TrapPane, NewestFirstAtMostTenRenumbered)
{
    TrapPane pane;
    pane.addTraps({record(1, TrapVersion::V1), record(2, TrapVersion::V2)});
    // Newest first: record 2 (v2) sits on top as Trap 1, so numbering runs from the top while each
    // label keeps its own record's version.
    EXPECT_EQ(labels(pane.tree()), (QStringList{"Trap 1 - v2", "Trap 2 - v1"}));

    // One at a time, as a slow stream arrives: the eleventh pushes the first out.
    for (int number = 3; number <= 11; ++number)
        pane.addTraps({record(number, number % 3 == 0 ? TrapVersion::V1 : TrapVersion::V2)});
    // Eleven records went in and record 1 fell out. From the top they are records 11 down to 2;
    // multiples of three are v1, so records 9, 6 and 3 show as Trap 3, 6 and 9 - v1.
    EXPECT_EQ(pane.entryCount(), 10);
    EXPECT_EQ(labels(pane.tree()),
              (QStringList{"Trap 1 - v2", "Trap 2 - v2", "Trap 3 - v1", "Trap 4 - v2", "Trap 5 - v2", "Trap 6 - v1",
                           "Trap 7 - v2", "Trap 8 - v2", "Trap 9 - v1", "Trap 10 - v2"}));
    const QTreeWidgetItem* newest = pane.tree()->topLevelItem(0);
    ASSERT_EQ(newest->childCount(), 5);
    EXPECT_EQ(newest->child(0)->text(0), "IP : 127.0.0.11");
    // Record 11's seconds digit is 11 % 10 = 1.
    EXPECT_EQ(newest->child(4)->text(0), "Time : Sat Dec 12 20:15:01 2026 ");
    // The bottom entry is record 2, the oldest one kept.
    EXPECT_EQ(pane.tree()->topLevelItem(9)->child(0)->text(0), "IP : 127.0.0.2");
}

TEST(TrapPane, ABatchLargerThanTheTreeKeepsItsNewestTen)
{
    TrapPane pane;
    std::vector<TrapRecord> storm;
    for (int number = 1; number <= 25; ++number)
        storm.push_back(record(number, TrapVersion::V2));
    // One batch of 25 keeps records 25 down to 16; the fifteen older ones are never shown.
    pane.addTraps(storm);
    ASSERT_EQ(pane.entryCount(), 10);
    EXPECT_EQ(pane.tree()->topLevelItem(0)->child(0)->text(0), "IP : 127.0.0.25");
    EXPECT_EQ(pane.tree()->topLevelItem(9)->child(0)->text(0), "IP : 127.0.0.16");
    EXPECT_EQ(pane.tree()->topLevelItem(9)->text(0), "Trap 10 - v2");
}

TEST(TrapPane, ScreenshotWithTenEntries)
{
    TrapPane pane;
    pane.resize(360, 420);
    for (int number = 1; number <= 10; ++number)
        pane.addTraps({record(number, number % 2 ? TrapVersion::V1 : TrapVersion::V2)});
    pane.tree()->topLevelItem(0)->setExpanded(true);
    pane.show();
    const QString path = QDir::temp().filePath("quenda-trap-pane.png");
    ASSERT_TRUE(pane.grab().save(path));
    // In a 360x420 pane the tree starts at the origin and is 20 pixels smaller each way.
    EXPECT_EQ(pane.tree()->geometry(), QRect(0, 0, 340, 400));
}

TEST(TrapPane, EntriesNameWhatHappenedAndTheSenderAfterTheirLabel)
{
    TrapPane pane;
    pane.setSenderNames([](const QString& address) { return address == "127.0.0.2" ? QString("Lab-2") : QString(); });
    TrapRecord alarm = record(2, TrapVersion::V1);
    // Put in before the Time line; the headline then shows "Port-2 DCD changed" instead of the OID
    // text.
    alarm.lines.insert(alarm.lines.begin() + 4, "Port Alarm Description : DCD changed");
    pane.addTraps({record(5, TrapVersion::V2), alarm});
    // The labels keep their stated text; the pane draws the rest after them.
    EXPECT_EQ(labels(pane.tree()), (QStringList{"Trap 1 - v1", "Trap 2 - v2"}));
    EXPECT_EQ(pane.shownText(0), QString::fromUtf8("Trap 1 - v1 \u00b7 Port-2 DCD changed \u00b7 127.0.0.2 (Lab-2)"));
    EXPECT_EQ(pane.shownText(1), QString::fromUtf8("Trap 2 - v2 \u00b7 Port-5 Link Down \u00b7 127.0.0.5"));
    // Renumbering goes by the version, not by words of the headline.
    TrapRecord v2Words = record(7, TrapVersion::V1);
    // The OID text mentions v2, but the record is V1 and its label still reads v1.
    v2Words.lines[2] = "TrapOID : v2 restart";
    pane.addTraps({v2Words});
    pane.addTraps({record(8, TrapVersion::V2)});
    // From the top: record 8 (v2), 7 (v1), the alarm from record 2 (v1), then record 5 (v2).
    EXPECT_EQ(labels(pane.tree()), (QStringList{"Trap 1 - v2", "Trap 2 - v1", "Trap 3 - v1", "Trap 4 - v2"}));
    // The headlines do not widen the column: a narrow pane cuts them short, the lines scroll.
    pane.resize(200, 260);
    pane.show();
    // The column is held to the viewport's width, so long headlines are cut short instead of
    // widening it.
    EXPECT_EQ(pane.tree()->columnWidth(0), pane.tree()->viewport()->width());
    pane.resize(520, 260);
    pane.tree()->expandItem(pane.tree()->topLevelItem(2));
    ASSERT_TRUE(test::saveScreenshot(pane, "trap_pane_headlines.png"));
}

}  // namespace
}  // namespace quenda
