/*
 * Builds one small painted icon when the delegate is made and draws it, at 16 by 16, in front of
 * the first column of each row, while the other columns keep the base delegate's styling.
 */
#include "inventory/gui/device_row_delegate.h"

#include <QPainter>
#include <QPixmap>

namespace quenda {

DeviceRowDelegate::DeviceRowDelegate(QObject* parent) : QStyledItemDelegate(parent), m_icon(deviceIcon()) {}

QIcon DeviceRowDelegate::deviceIcon()
{
    // A small box with two serial ports and a link light.
    QPixmap pixmap(16, 16);
    // Filled with transparency first: a new QPixmap's contents are undefined, so the corners
    // around the box would otherwise show stray pixels.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(40, 40, 40));
    painter.setBrush(QColor(120, 130, 150));
    painter.drawRect(1, 4, 13, 8);
    painter.setBrush(QColor(30, 30, 30));
    painter.drawRect(3, 8, 3, 2);
    painter.drawRect(8, 8, 3, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 200, 60));
    painter.drawRect(11, 5, 2, 2);
    return QIcon(pixmap);
}

void DeviceRowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() != 0)
        return;
    option->icon = m_icon;
    option->decorationSize = QSize(16, 16);
    option->features |= QStyleOptionViewItem::HasDecoration;
}

}  // namespace quenda
