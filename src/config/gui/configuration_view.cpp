#include "config/gui/configuration_view.h"

#include <QHeaderView>
#include <QPainter>
#include <QStandardItemModel>

namespace quenda {

namespace {
constexpr int kEmptyTextTop = 30;
}

CFVConfiguration::CFVConfiguration(QWidget* parent)
    : QTableView(parent), m_emptyModel(new QStandardItemModel(0, 3, this))
{
    m_emptyModel->setHorizontalHeaderLabels({"class", "parameter", " Value"});
    setModel(m_emptyModel);
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setColumnWidth(0, 150);
    setColumnWidth(1, 172);
    setColumnWidth(2, 175);
}

void CFVConfiguration::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (model() && model()->rowCount() > 0)
        return;
    QPainter painter(viewport());
    const QRect area = viewport()->rect().adjusted(10, kEmptyTextTop, -10, 0);
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, kEmptyText);
}

}  // namespace quenda
