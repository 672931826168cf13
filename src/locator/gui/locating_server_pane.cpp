#include "locator/gui/locating_server_pane.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include <algorithm>

#include "locator/locating_server.h"
#include "ui/gui/column_widths.h"

namespace quenda {

namespace {

// The longest text of the time column, whose texts have a fixed length.
constexpr auto kWidestTime = "Wed Dec 30 00:00:00 2026";

}  // namespace

// The widths of the table's columns, widened where an address or a time would not fit in the
// pane's font: these columns are set once, so rows arriving never move the layout.
int LocatingServerPane::columnWidth(int column) const
{
    const int width = LocatingTableModel::columnWidth(column);
    switch (column) {
    case LocatingTableModel::ColMacAddress:
        return macColumnWidth(*m_view, width);
    case LocatingTableModel::ColIpAddress:
        return ipColumnWidth(*m_view, width);
    case LocatingTableModel::ColModifiedTime:
        return columnWidthFor(*m_view, width, kWidestTime);
    default:
        return width;
    }
}

LocatingServerPane::LocatingServerPane(LocatingServer& server, QWidget* parent)
    : QWidget(parent), m_view(new QTableView(this)), m_status(new QLabel(this))
{
    setObjectName("LocatingServerPane");
    m_view->setModel(&server.table());
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    for (int column = 0; column < LocatingTableModel::kColumnCount; ++column)
        m_view->setColumnWidth(column, columnWidth(column));
    m_status->setText(server.isListening() ? QString("Listening on UDP port %1").arg(server.port()) : "Stopped");
    connect(&server, &LocatingServer::statusChanged, m_status, &QLabel::setText);
}

QString LocatingServerPane::statusText() const
{
    return m_status->text();
}

void LocatingServerPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int listWidth = std::max(0, width() - kListMargin);
    const int listHeight = std::max(0, height() - kListMargin);
    m_view->setGeometry(0, 0, listWidth, listHeight);
    m_status->setGeometry(2, listHeight, listWidth, kListMargin);
}

}  // namespace quenda
