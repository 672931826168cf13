/*
 * Shows the device table through a filter proxy in a list view, with a filter line above it, and
 * keeps two kinds of selection in step: the view's chosen rows and the table's single selected
 * device. User changes flow from the view to DeviceList::select; they may be held back while the
 * keyboard moves or refused by a guard. Table changes flow back through markSelectedRow, which
 * sets m_markingSelection so that its own selection edits are not taken for user input. Row
 * clicks, right clicks and header clicks go on to the list, and the pane places its two children
 * itself.
 */
#include "inventory/gui/device_list_pane.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QResizeEvent>
#include <QShortcut>

#include <algorithm>
#include <string_view>
#include <utility>

#include "common/console_state.h"
#include "inventory/device_list.h"
#include "inventory/gui/device_filter_model.h"
#include "inventory/gui/device_list_columns.h"
#include "inventory/gui/device_list_view.h"

namespace quenda {

DeviceListPane::DeviceListPane(DeviceList& list, const StateFlag& busy, QWidget* parent,
                               std::chrono::milliseconds menuDelay, std::chrono::milliseconds keyboardRestDelay)
    : QWidget(parent)
    , m_list(list)
    , m_busy(busy)
    , m_view(new DeviceListView(this))
    , m_filter(new QLineEdit(this))
    , m_filterModel(new DeviceFilterModel(list.table(), this))
    , m_menuTimer([&busy] { return busy.value(); }, menuDelay)
{
    setObjectName("DeviceList");
    m_restTimer.setSingleShot(true);
    m_restTimer.setInterval(keyboardRestDelay);
    connect(&m_restTimer, &QTimer::timeout, this, &DeviceListPane::selectRestingRow);
    m_filter->setObjectName("DeviceFilter");
    m_filter->setPlaceholderText("Filter: name, IP, MAC, model");
    m_filter->setToolTip("Show only the devices whose name, IP, MAC or model holds this text (Ctrl+F)");
    m_filter->setClearButtonEnabled(true);
    m_filter->installEventFilter(this);
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Narrowing the list never selects another device: rows leaving sight leave the
        // chosen rows, the selected device stays what it is.
        m_markingSelection = true;
        m_filterModel->setFilterText(text);
        m_markingSelection = false;
        // If the filter took every chosen row out of sight, the selected device is marked again
        // when it is still shown.
        if (m_view->selectionModel()->selectedRows().isEmpty())
            markSelectedRow();
    });
    auto* find = new QShortcut(QKeySequence::Find, this, this, [this] {
        m_filter->setFocus(Qt::ShortcutFocusReason);
        m_filter->selectAll();
    });
    // WindowShortcut makes Ctrl+F work anywhere in the window, not only when the pane has focus.
    find->setContext(Qt::WindowShortcut);
    m_view->setModel(m_filterModel);
    m_view->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view->horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](QPoint position) {
        columnMenu()->popup(m_view->horizontalHeader()->mapToGlobal(position));
    });
    m_view->setBusyCheck([&busy] { return busy.value(); });

    // Both slots receive the same signal, and Qt calls them in the order they were connected, so
    // this one runs first.
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DeviceListPane::onViewSelectionChanged);
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DeviceListPane::chosenRowsChanged);
    // View rows are mapped to table rows before the click reaches the list.
    connect(m_view, &DeviceListView::rowClicked, this, [this](int row) { onRowClicked(tableRowOf(row)); });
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

    // The list is read only after every connection above is made, so the pane sees its rows and
    // selection.
    list.readDeviceList();
    setProperty(kLeastDockedHeight, leastHeight());
}

int DeviceListPane::tableRowOf(int viewRow) const
{
    // Negative view rows come back as -1 without asking the proxy.
    return viewRow < 0 ? -1 : m_filterModel->tableRow(viewRow);
}

// Picks one table row from the chosen ones: the current row when it is chosen, else the selected
// device when it is shown and chosen, else the first chosen row; -1 when none is chosen.
int DeviceListPane::currentChoice() const
{
    const QItemSelectionModel* selection = m_view->selectionModel();
    const QModelIndexList rows = selection->selectedRows();
    if (rows.isEmpty())
        return -1;
    const QModelIndex current = selection->currentIndex();
    if (current.isValid() && selection->isRowSelected(current.row(), current.parent()))
        return tableRowOf(current.row());
    const int selected = m_filterModel->rowOf(m_list.table().selectedRow());
    if (selected >= 0 && selection->isRowSelected(selected, {}))
        return m_list.table().selectedRow();
    return tableRowOf(rows.first().row());
}

QList<int> DeviceListPane::chosenTableRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : m_view->selectionModel()->selectedRows())
        if (const int row = tableRowOf(index.row()); row >= 0)
            rows << row;
    // Sorted into table order rather than the order the rows were chosen in; with none chosen, the
    // selected device stands in.
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty() && m_list.table().selectedRow() >= 0)
        rows << m_list.table().selectedRow();
    return rows;
}

void DeviceListPane::onViewSelectionChanged()
{
    // Edits made by markSelectedRow or by a filter change are not user choices.
    if (m_markingSelection)
        return;
    DeviceList& list = m_list;
    const int choice = currentChoice();
    if (choice >= 0) {
        // Ctrl or Shift adding rows around the selected device leaves it selected.
        if (choice == list.table().selectedRow() && m_view->selectionModel()->selectedRows().size() > 1)
            return;
        // Arrow-key moves only record the row and restart the rest timer, so stepping through rows
        // does not select each device on the way.
        if (m_view->isMovingByKeyboard()) {
            m_restingRow = choice;
            m_restTimer.start();
            return;
        }
        m_restTimer.stop();
        // A refusal during a press is remembered, so the click that ends the press does nothing.
        if (!mayMoveSelectionTo(choice)) {
            m_pressRefused = m_view->isPressing();
            return;
        }
        m_selectedByPress = m_view->isPressing();
        list.select(choice);
        return;
    }
    list.listChanged();
    // A click on empty space clears the list's selection, but the selected device stays
    // selected (the commands still act on it), so it stays marked.
    markSelectedRow();
}

bool DeviceListPane::mayMoveSelectionTo(int row)
{
    // Staying on the selected device needs no permission, and without a guard every move is
    // allowed.
    if (row == m_list.table().selectedRow() || !m_selectionGuard || m_selectionGuard())
        return true;
    // After the view has finished with the event that moved its selection.
    QMetaObject::invokeMethod(this, &DeviceListPane::markSelectedRow, Qt::QueuedConnection);
    return false;
}

void DeviceListPane::selectRestingRow()
{
    // The row is checked again because the table may have shrunk while the timer ran.
    if (m_restingRow >= 0 && m_restingRow < m_list.table().count() && mayMoveSelectionTo(m_restingRow))
        m_list.select(m_restingRow);
}

void DeviceListPane::onRowClicked(int row)
{
    // A click while the timer runs applies the pending keyboard choice first.
    if (m_restTimer.isActive()) {
        m_restTimer.stop();
        selectRestingRow();
    }
    // std::exchange reads the flag and resets it in one step, so one refusal cancels exactly one
    // click.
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
    const int row = m_filterModel->rowOf(m_list.table().selectedRow());
    QItemSelectionModel* selection = m_view->selectionModel();
    // With no device selected every chosen row is cleared; when the filter hides the selected
    // device, the view's selection is left as it is.
    if (m_list.table().selectedRow() < 0) {
        selection->clearSelection();
    } else if (row >= 0) {
        const QModelIndex index = m_view->model()->index(row, 0);
        // Among several chosen rows the selected device only becomes the current one.
        const bool chosen = selection->isRowSelected(row, {}) && selection->selectedRows().size() > 1;
        selection->setCurrentIndex(index, chosen ? QItemSelectionModel::NoUpdate
                                                 : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_view->scrollTo(index);
    }
    m_markingSelection = false;
}

QMenu* DeviceListPane::columnMenu()
{
    // The menu is built once, on first use, with check marks taken from the view at that time;
    // later changes reach it through setShownColumns.
    if (m_columnMenu)
        return m_columnMenu;
    m_columnMenu = new QMenu("Columns", this);
    m_columnMenu->setObjectName("DeviceColumnMenu");
    for (const DeviceListColumn& column : deviceListColumns()) {
        if (!column.optional)
            continue;
        QAction* action = m_columnMenu->addAction(column.title);
        action->setObjectName(QString("column-") + column.key);
        action->setCheckable(true);
        action->setChecked(m_view->isColumnShown(column.tableColumn));
        const QString key = column.key;
        // The key is removed and appended again when shown, so a column just turned on goes to the
        // end of the stored list.
        connect(action, &QAction::toggled, this, [this, key](bool shown) {
            QStringList keys = shownColumns();
            keys.removeAll(key);
            if (shown)
                keys << key;
            setShownColumns(keys);
            emit shownColumnsChanged(shownColumns());
        });
    }
    return m_columnMenu;
}

void DeviceListPane::setShownColumns(const QStringList& keys)
{
    m_view->setShownColumns(keys);
    if (m_columnMenu)
        for (QAction* action : m_columnMenu->actions()) {
            // Blocking signals keeps these check changes from running the toggle handler, which
            // would store the choice again.
            const QSignalBlocker quiet(action);
            // The key is the object name after the "column-" prefix; for example, "column-model"
            // gives "model".
            action->setChecked(keys.contains(action->objectName().mid(int(std::string_view("column-").size()))));
        }
}

QStringList DeviceListPane::shownColumns() const
{
    return m_view->shownColumns();
}

bool DeviceListPane::eventFilter(QObject* watched, QEvent* event)
{
    // Escape in a non-empty filter clears it and is consumed; on an empty filter it passes on as
    // usual.
    if (watched == m_filter && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !m_filter->text().isEmpty()) {
        m_filter->clear();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

int DeviceListPane::fittingWidth() const
{
    return m_view->fittingWidth() + kListMargin;
}

QSize DeviceListPane::sizeHint() const
{
    return {fittingWidth(), filterHeight() + m_view->sizeHint().height() + kListMargin};
}

int DeviceListPane::leastHeight() const
{
    const int rows = kLeastRowsInSight * m_view->verticalHeader()->defaultSectionSize();
    // Adds the filter line, the view's frame on both sides, the header, kLeastRowsInSight rows of
    // default height, and the margin.
    return filterHeight() + 2 * m_view->frameWidth() + m_view->horizontalHeader()->sizeHint().height() + rows +
           kListMargin;
}

int DeviceListPane::filterHeight() const
{
    return m_filter->sizeHint().height() + kFilterGap;
}

void DeviceListPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOutChildren();
}

void DeviceListPane::layOutChildren()
{
    // kListMargin stays free at the right and bottom, and the sizes are clamped at zero for a pane
    // smaller than the margin.
    const int width = std::max(0, this->width() - kListMargin);
    const int top = filterHeight();
    m_filter->setGeometry(0, 0, width, m_filter->sizeHint().height());
    m_view->setGeometry(0, top, width, std::max(0, height() - kListMargin - top));
}

void DeviceListPane::keyPressEvent(QKeyEvent* event)
{
    // While busy, keys that reach the pane are accepted here and go no further.
    if (m_busy.value()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace quenda
