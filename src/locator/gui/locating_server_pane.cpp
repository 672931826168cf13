#include "locator/gui/locating_server_pane.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include <algorithm>

#include "locator/locating_server.h"

namespace quenda {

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
    for (int column = 0; column < LocatingTableModel::kColumnCount; ++column)
        m_view->setColumnWidth(column, LocatingTableModel::columnWidth(column));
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
