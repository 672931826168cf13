#include "monitor/gui/monitor_pane.h"

#include <QHeaderView>

namespace quenda {

CFVMonitor::CFVMonitor(QWidget* parent) : QTableView(parent)
{
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
}

}  // namespace quenda
