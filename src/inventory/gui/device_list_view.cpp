#include "inventory/gui/device_list_view.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

#include "common/device_row.h"
#include "inventory/gui/device_list_columns.h"
#include "inventory/gui/device_row_delegate.h"
#include "ui/gui/column_widths.h"

namespace quenda {

DeviceListView::DeviceListView(QWidget* parent) : QTableView(parent)
{
    setObjectName("DeviceListView");
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Shift and Ctrl choose several devices for the fleet commands; the current row stays the
    // one device the single-device views show.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setIconSize(QSize(16, 16));
    setItemDelegate(new DeviceRowDelegate(this));
    verticalHeader()->hide();
    // The MAC column, the last one in sight, reaches the pane's edge.
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(0);
}

void DeviceListView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    layOutColumns();
}

void DeviceListView::setShownColumns(const QStringList& keys)
{
    m_shownKeys.clear();
    for (const DeviceListColumn& column : deviceListColumns())
        if (column.optional && keys.contains(QString(column.key)))
            m_shownKeys << column.key;
    if (model())
        layOutColumns();
}

bool DeviceListView::isColumnShown(int tableColumn) const
{
    const DeviceListColumn* column = deviceListColumn(tableColumn);
    return column && (!column->optional || m_shownKeys.contains(QString(column->key)));
}

void DeviceListView::layOutColumns()
{
    QHeaderView* header = horizontalHeader();
    const int widths[] = {kNameWidth, ipColumnWidth(*this, kIpWidth), macColumnWidth(*this, kMacWidth)};
    for (int column = 0; column < header->count(); ++column) {
        if (column < 3) {
            header->setSectionResizeMode(column, QHeaderView::Interactive);
            header->resizeSection(column, widths[column]);
        } else if (isColumnShown(column)) {
            header->setSectionHidden(column, false);
            header->setSectionResizeMode(column, QHeaderView::Interactive);
            header->resizeSection(column, chosenColumnWidth(column));
        } else {
            // The model's other columns stay in the list but out of sight: no width, and
            // their dividers cannot be dragged.
            header->setSectionResizeMode(column, QHeaderView::Fixed);
            header->resizeSection(column, 0);
            header->setSectionHidden(column, true);
        }
    }
}

int DeviceListView::chosenColumnWidth(int tableColumn) const
{
    const DeviceListColumn* column = deviceListColumn(tableColumn);
    const int width = column ? column->width : 0;
    // Wide enough for its title in the header's font.
    const int title = column ? horizontalHeader()->fontMetrics().horizontalAdvance(QString(column->title)) + 16 : 0;
    return std::max(width, title);
}

int DeviceListView::fittingWidth() const
{
    int columns = kNameWidth + ipColumnWidth(*this, kIpWidth) + macColumnWidth(*this, kMacWidth);
    for (int column = 3; column < kDeviceShownColumnCount; ++column)
        if (isColumnShown(column))
            columns += chosenColumnWidth(column);
    return columns + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
}

void DeviceListView::mousePressEvent(QMouseEvent* event)
{
    if (isBusy() && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)) {
        event->accept();
        return;
    }
    m_pressing = event->button() == Qt::LeftButton;
    if (m_pressing)
        emit leftPressed();
    QTableView::mousePressEvent(event);
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (event->button() == Qt::RightButton && hit.isValid())
        emit rowRightClicked(event->globalPosition().toPoint());
    // A password prompt opened by the selection takes the button's release; the click still
    // happened, so report it once the prompt is gone.
    if (event->button() == Qt::LeftButton && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        emit rowClicked(hit.isValid() ? hit.row() : -1);
        m_pressing = false;
    }
}

void DeviceListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (isBusy()) {
        event->accept();
        return;
    }
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && m_pressing) {
        const QModelIndex hit = indexAt(event->position().toPoint());
        emit rowClicked(hit.isValid() ? hit.row() : -1);
    }
    m_pressing = false;
}

void DeviceListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton || isBusy()) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void DeviceListView::keyPressEvent(QKeyEvent* event)
{
    if (isBusy()) {
        event->accept();
        return;
    }
    m_keyMoving = true;
    QTableView::keyPressEvent(event);
    m_keyMoving = false;
}

void DeviceListView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu opens from the delayed timer of the pane, not at once.
    event->accept();
}

}  // namespace quenda
