#include "inventory/gui/device_list_pane.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QResizeEvent>

#include "app/console.h"
#include "inventory/gui/device_list_view.h"

namespace quenda {

CFVDeviceList::CFVDeviceList(Console& console, QWidget* parent, std::chrono::milliseconds menuDelay)
    : QWidget(parent)
    , m_console(console)
    , m_view(new DeviceListView(this))
    , m_menuTimer([&console] { return console.isBusy(); }, menuDelay)
{
    setObjectName("DeviceList");
    DeviceList& list = console.deviceList();
    m_view->setModel(&list.table());
    m_view->setBusyCheck([&console] { return console.isBusy(); });

    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CFVDeviceList::onViewSelectionChanged);
    connect(m_view, &DeviceListView::rowClicked, this, [&list](int row) { list.click(row); });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [&list](int column) { list.sortByColumn(column); });
    connect(m_view, &DeviceListView::rowRightClicked, this,
            [this](QPoint position) { m_menuTimer.start(position); });
    connect(&m_menuTimer, &DelayedContextMenu::menuRequested, this, [this](QPoint position) {
        if (m_menu)
            m_menu->popup(position);
    });
    connect(&list.table(), &DeviceTable::selectedRowChanged, this, &CFVDeviceList::markSelectedRow);
    connect(&list, &DeviceList::selectionRemarkRequested, this, &CFVDeviceList::markSelectedRow);

    list.readDeviceList();
}

void CFVDeviceList::onViewSelectionChanged()
{
    if (m_markingSelection)
        return;
    DeviceList& list = m_console.deviceList();
    const QModelIndexList rows = m_view->selectionModel()->selectedRows();
    if (!rows.isEmpty()) {
        list.select(rows.first().row());
        return;
    }
    list.listChanged();
    // A click on empty space clears the list's selection, but the selected device stays
    // selected (the commands still act on it), so it stays marked.
    markSelectedRow();
}

void CFVDeviceList::markSelectedRow()
{
    m_markingSelection = true;
    const int row = m_console.devices().selectedRow();
    QItemSelectionModel* selection = m_view->selectionModel();
    if (row < 0) {
        selection->clearSelection();
    } else {
        const QModelIndex index = m_view->model()->index(row, 0);
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_view->scrollTo(index);
    }
    m_markingSelection = false;
}

int CFVDeviceList::fittingWidth() const
{
    return m_view->fittingWidth() + kListMargin;
}

QSize CFVDeviceList::sizeHint() const
{
    return {fittingWidth(), m_view->sizeHint().height() + kListMargin};
}

void CFVDeviceList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_view->setGeometry(0, 0, std::max(0, width() - kListMargin), std::max(0, height() - kListMargin));
}

void CFVDeviceList::keyPressEvent(QKeyEvent* event)
{
    if (m_console.isBusy()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace quenda
