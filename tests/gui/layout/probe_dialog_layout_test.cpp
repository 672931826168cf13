// The Probe dialog's size over a fleet of eight virtual devices in the test's own network
// namespace, in the default font and in a large one: all columns and eight rows in sight
// without scrolling, whole addresses, and the same size after every run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>

#include "discovery/gui/probe_dialog.h"
#include "support/recording_prompter.h"
#include "support/row_vector_sink.h"
#include "support/virtual_fleet.h"

namespace quenda {
namespace {

constexpr int kWindowMs = 1500;

// Eight devices with the widest addresses the loopback network allows.
test::FleetRun eightDevices()
{
    test::FleetRun fleet;
    for (int k = 1; k <= 8; ++k)
        fleet.devices << QString("127.255.255.%1 00:90:e8:dd:dd:%2 01 2.1 1 Rack %3").arg(240 + k).arg(k, 2, 10, QChar('0')).arg(k);
    return fleet;
}

void waitForRunEnd(ProbeSession& session)
{
    QSignalSpy changed(&session, &ProbeSession::probingChanged);
    while (session.isProbing())
        ASSERT_TRUE(changed.wait(kWindowMs + 5000));
}

// Runs each test in the default font and again in a font twice its size.
class ProbeDialogLayout : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        QFont font = m_defaultFont;
        font.setPointSizeF(font.pointSizeF() * GetParam() / 100.0);
        QApplication::setFont(font);
        ASSERT_TRUE(m_devsim.start(eightDevices()));
    }
    void TearDown() override { QApplication::setFont(m_defaultFont); }

    const QFont m_defaultFont = QApplication::font();
    test::RecordingPrompter m_prompter;
    test::RowVectorSink m_table;
    test::VirtualFleet m_devsim;
    ProbeRunningHook m_hook = [](bool) {};
};

TEST_P(ProbeDialogLayout, ShowsEightRowsAndEveryColumnWithoutScrollingAndKeepsItsSize)
{
    ProbeDialog dialog(m_prompter, m_hook, m_table, ProbeTimings{kWindowMs});
    dialog.show();
    const QSize opened = dialog.size();
    waitForRunEnd(dialog.session());
    QTableView* list = dialog.list();
    ASSERT_EQ(list->model()->rowCount(), 8);
    EXPECT_EQ(dialog.size(), opened) << "the first run must not make the dialog grow";

    EXPECT_EQ(list->verticalScrollBar()->maximum(), 0) << "eight rows need no scrolling";
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << "every column is in sight";
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->model()->index(7, 2))));

    const QFontMetrics metrics = list->fontMetrics();
    EXPECT_GE(list->columnWidth(1), metrics.horizontalAdvance("255.255.255.255"));
    EXPECT_GE(list->columnWidth(1), metrics.horizontalAdvance("127.255.255.248"));
    EXPECT_GE(list->columnWidth(2), metrics.horizontalAdvance("00:11:22:33:44:55"));
    EXPECT_GE(list->columnWidth(2), metrics.horizontalAdvance("00:90:e8:dd:dd:08"));
    for (int column = 3; column < 8; ++column)
        EXPECT_EQ(list->columnWidth(column), 0) << column;
    const int last = ProbeListModel::kInterfaceColumn;
    EXPECT_EQ(list->columnViewportPosition(last) + list->columnWidth(last), list->viewport()->width())
        << "the last column reaches the list's edge";
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->model()->index(7, last))));

    dialog.startButton()->click();
    waitForRunEnd(dialog.session());
    EXPECT_EQ(dialog.size(), opened) << "a second run must not change the size either";
}

INSTANTIATE_TEST_SUITE_P(FontScale, ProbeDialogLayout, ::testing::Values(100, 200));

}  // namespace
}  // namespace quenda
