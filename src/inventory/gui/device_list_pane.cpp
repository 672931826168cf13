#include "inventory/gui/device_list_pane.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QResizeEvent>

#include <utility>

#include "common/console_state.h"
#include "inventory/device_list.h"
#include "inventory/gui/device_list_view.h"

namespace quenda {

DeviceListPane::DeviceListPane(DeviceList& list, const StateFlag& busy, QWidget* parent,
                               std::chrono::milliseconds menuDelay, std::chrono::milliseconds keyboardRestDelay)
    : QWidget(parent)
    , m_list(list)
    , m_busy(busy)
    , m_view(new DeviceListView(this))
    , m_menuTimer([&busy] { return busy.value(); }, menuDelay)
{
    setObjectName("DeviceList");
    m_restTimer.setSingleShot(true);
    m_restTimer.setInterval(keyboardRestDelay);
    connect(&m_restTimer, &QTimer::timeout, this, &DeviceListPane::selectRestingRow);
    m_view->setModel(&list.table());
    m_view->setBusyCheck([&busy] { return busy.value(); });

    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DeviceListPane::onViewSelectionChanged);
    connect(m_view, &DeviceListView::rowClicked, this, &DeviceListPane::onRowClicked);
    // What a press did to the selection concerns that press's click only.
    connect(m_view, &DeviceListView::leftPressed, this, [this] {
        m_selectedByPress = false;
        m_pressRefused = false;
    });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [&list](int column) { list.sortByColumn(column); });
    connect(m_view, &DeviceListView::rowRightClicked, this,
            [this](QPoint position) { m_menuTimer.start(position); });
    connect(&m_menuTimer, &DelayedContextMenu::menuRequested, this, [this](QPoint position) {
        if (m_menu)
            m_menu->popup(position);
    });
    connect(&list.table(), &DeviceTable::selectedRowChanged, this, &DeviceListPane::markSelectedRow);
    connect(&list, &DeviceList::selectionRemarkRequested, this, &DeviceListPane::markSelectedRow);

    list.readDeviceList();
    setProperty(kLeastDockedHeight, leastHeight());
}

void DeviceListPane::onViewSelectionChanged()
{
    if (m_markingSelection)
        return;
    DeviceList& list = m_list;
    const QModelIndexList rows = m_view->selectionModel()->selectedRows();
    if (!rows.isEmpty()) {
        if (m_view->isMovingByKeyboard()) {
            m_restingRow = rows.first().row();
            m_restTimer.start();
            return;
        }
        m_restTimer.stop();
        if (!mayMoveSelectionTo(rows.first().row())) {
            m_pressRefused = m_view->isPressing();
            return;
        }
        m_selectedByPress = m_view->isPressing();
        list.select(rows.first().row());
        return;
    }
    list.listChanged();
    // A click on empty space clears the list's selection, but the selected device stays
    // selected (the commands still act on it), so it stays marked.
    markSelectedRow();
}

bool DeviceListPane::mayMoveSelectionTo(int row)
{
    if (row == m_list.table().selectedRow() || !m_selectionGuard || m_selectionGuard())
        return true;
    // After the view has finished with the event that moved its selection.
    QMetaObject::invokeMethod(this, &DeviceListPane::markSelectedRow, Qt::QueuedConnection);
    return false;
}

void DeviceListPane::selectRestingRow()
{
    if (m_restingRow >= 0 && m_restingRow < m_list.table().count() && mayMoveSelectionTo(m_restingRow))
        m_list.select(m_restingRow);
}

void DeviceListPane::onRowClicked(int row)
{
    if (m_restTimer.isActive()) {
        m_restTimer.stop();
        selectRestingRow();
    }
    if (std::exchange(m_pressRefused, false))
        return;
    // The press that selected the row has asked for its password already: a Cancel there
    // ends the asking for this selection.
    const bool selectedByPress = std::exchange(m_selectedByPress, false);
    if (selectedByPress && !m_list.isHandlingSelection())
        return;
    m_list.click(row);
}

void DeviceListPane::markSelectedRow()
{
    m_markingSelection = true;
    const int row = m_list.table().selectedRow();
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

int DeviceListPane::fittingWidth() const
{
    return m_view->fittingWidth() + kListMargin;
}

QSize DeviceListPane::sizeHint() const
{
    return {fittingWidth(), m_view->sizeHint().height() + kListMargin};
}

int DeviceListPane::leastHeight() const
{
    const int rows = kLeastRowsInSight * m_view->verticalHeader()->defaultSectionSize();
    return 2 * m_view->frameWidth() + m_view->horizontalHeader()->sizeHint().height() + rows + kListMargin;
}

void DeviceListPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_view->setGeometry(0, 0, std::max(0, width() - kListMargin), std::max(0, height() - kListMargin));
}

void DeviceListPane::keyPressEvent(QKeyEvent* event)
{
    if (m_busy.value()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace quenda
