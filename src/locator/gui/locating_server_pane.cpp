#include "locator/gui/locating_server_pane.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include <algorithm>

#include "locator/locating_server.h"

namespace quenda {

namespace {

// The longest texts of the two columns whose texts have a fixed length.
constexpr auto kWidestMac = "00:00:00:00:00:00";
constexpr auto kWidestTime = "Wed Dec 30 00:00:00 2026";
constexpr int kCellPadding = 12;

}  // namespace

// The widths of the table's columns, widened where a MAC address or a time would not fit in
// the pane's font: these columns are set once, so rows arriving never move the layout.
int CFVLocatingServer::columnWidth(int column) const
{
    const int width = LocatingTableModel::columnWidth(column);
    const char* widest = column == LocatingTableModel::ColMacAddress    ? kWidestMac
                         : column == LocatingTableModel::ColModifiedTime ? kWidestTime
                                                                          : nullptr;
    if (!widest)
        return width;
    return std::max(width, m_view->fontMetrics().horizontalAdvance(QString(widest)) + kCellPadding);
}

CFVLocatingServer::CFVLocatingServer(LocatingServer& server, QWidget* parent)
    : QWidget(parent), m_view(new QTableView(this)), m_status(new QLabel(this))
{
    setObjectName("CFVLocatingServer");
    m_view->setModel(&server.table());
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    for (int column = 0; column < LocatingTableModel::kColumnCount; ++column)
        m_view->setColumnWidth(column, columnWidth(column));
    m_status->setText(server.isListening() ? QString("Listening on UDP port %1").arg(server.port()) : "Stopped");
    connect(&server, &LocatingServer::statusChanged, m_status, &QLabel::setText);
}

QString CFVLocatingServer::statusText() const
{
    return m_status->text();
}

void CFVLocatingServer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int listWidth = std::max(0, width() - kListMargin);
    const int listHeight = std::max(0, height() - kListMargin);
    m_view->setGeometry(0, 0, listWidth, listHeight);
    m_status->setGeometry(2, listHeight, listWidth, kListMargin);
}

}  // namespace quenda
