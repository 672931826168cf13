/*
 * Picks each configuration cell's colours and the detail row's arrow image, and applies them when
 * Qt prepares the cell's style option. textColoursFor checks, in order, whether the whole list is
 * stale, whether the value cell is marked modified, and whether the row is the detail row.
 * coloursFor then lays the difference background over that result for rows that carry a compared
 * value.
 */
#include "config/gui/configuration_cell_delegate.h"

#include <QPainter>

#include "config/configuration_list_model.h"

namespace quenda {

namespace {
constexpr QSize kImageSize(11, 10);
}

ConfigurationCellDelegate::ConfigurationCellDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_detailRowImage(detailRowImage())
{
}

ConfigurationCellDelegate::CellColours ConfigurationCellDelegate::coloursFor(const QModelIndex& index)
{
    CellColours colours = textColoursFor(index);
    if (index.data(ConfigurationListModel::ComparedValueRole).isValid()) {
        colours.background = kDifferenceBackground;
        // Black is used only when no earlier rule chose a text colour, so stale or modified red
        // stays red on the yellow.
        if (!colours.text.isValid())
            colours.text = kNormalText;
    }
    return colours;
}

ConfigurationCellDelegate::CellColours ConfigurationCellDelegate::textColoursFor(const QModelIndex& index)
{
    const auto* list = qobject_cast<const ConfigurationListModel*>(index.model());
    if (list && list->isStale())
        return {kStaleText, {}};
    if (index.column() == ConfigurationListModel::ColValue &&
        index.data(ConfigurationListModel::ModifiedRole).toBool())
        return {kModifiedText, {}};
    if (index.data(ConfigurationListModel::DetailRowRole).toBool())
        return {kNormalText, kDetailBackground};
    return {};
}

QPixmap ConfigurationCellDelegate::detailRowImage()
{
    QPixmap image(kImageSize);
    // A new pixmap's contents are undefined, so it is cleared first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 128));
    // A small arrow pointing right: the row leads to the device's own configuration tools.
    const QPointF arrow[] = {{2, 1}, {9, 5}, {2, 9}};
    painter.drawPolygon(arrow, 3);
    return image;
}

void ConfigurationCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The base options come first; the chosen colours then override only the palette text and the
    // background.
    QStyledItemDelegate::initStyleOption(option, index);
    const CellColours colours = coloursFor(index);
    if (colours.text.isValid())
        option->palette.setColor(QPalette::Text, colours.text);
    if (colours.background.isValid())
        option->backgroundBrush = colours.background;
    // Only the class cell of the detail row shows the image, kept at 11 x 10 by decorationSize.
    if (index.column() == ConfigurationListModel::ColClass &&
        index.data(ConfigurationListModel::DetailRowRole).toBool()) {
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->icon = m_detailRowImage;
        option->decorationSize = kImageSize;
    }
}

}  // namespace quenda
