/*
 * A read-only table view with single-row selection that keeps the selected port row in
 * m_selectedRow and reports changes through selectedPortRowChanged. Mouse presses, context menus,
 * model resets and outside callers all go through setSelectedPortRow. Double-clicks and
 * openDiagnosis pass that row to the opener callback and hold the window it returns in a QPointer,
 * so only one exists at a time.
 */
#include "monitor/gui/monitor_pane.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>

namespace quenda {

MonitorPane::MonitorPane(QWidget* parent) : QTableView(parent)
{
    setObjectName("MonitorPane");
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

MonitorPane::~MonitorPane()
{
    if (m_stop)
        m_stop();
    if (m_diagnosis) {
        // Disconnecting first stops the window's destroyed signal from emitting
        // diagnosisOpenChanged on a pane that is being torn down.
        m_diagnosis->disconnect(this);
        m_diagnosis->close();
    }
}

void MonitorPane::setModel(QAbstractItemModel* model)
{
    // Dropping the old model's connections keeps its modelReset from clearing this pane's
    // selection after the model has been swapped.
    if (QAbstractItemModel* old = this->model())
        old->disconnect(this);
    QTableView::setModel(model);
    if (model)
        connect(model, &QAbstractItemModel::modelReset, this, [this] { setSelectedPortRow(-1); });
}

void MonitorPane::setSelectedPortRow(int row)
{
    // Example: with 4 rows, row 4 becomes -1 and clears the selection, and so does any row when no
    // model is set.
    if (!model() || row >= model()->rowCount())
        row = -1;
    if (row < 0)
        clearSelection();
    else
        selectRow(row);
    // The view's selection is applied again even when the row is unchanged, but the signal is
    // emitted only on a real change.
    if (row == m_selectedRow)
        return;
    m_selectedRow = row;
    emit selectedPortRowChanged(row);
}

void MonitorPane::openDiagnosis()
{
    if (m_diagnosis) {
        m_diagnosis->raise();
        m_diagnosis->activateWindow();
        return;
    }
    if (m_selectedRow < 0 || !m_openDiagnosis)
        return;
    m_diagnosis = m_openDiagnosis(m_selectedRow);
    if (!m_diagnosis)
        return;
    // The QPointer clears itself when the window is destroyed, so the next openDiagnosis opens a
    // new window rather than raising a dead one.
    connect(m_diagnosis, &QObject::destroyed, this, [this] { emit diagnosisOpenChanged(false); });
    emit diagnosisOpenChanged(true);
}

void MonitorPane::closeDiagnosis()
{
    if (m_diagnosis)
        m_diagnosis->close();
}

void MonitorPane::mousePressEvent(QMouseEvent* event)
{
    QTableView::mousePressEvent(event);
    // A press on empty space selects the kept row again, so the base class's deselection there
    // does not lose it.
    const int row = indexAt(event->position().toPoint()).row();
    if (row >= 0)
        setSelectedPortRow(row);
    else if (m_selectedRow >= 0)
        selectRow(m_selectedRow);
}

void MonitorPane::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        openDiagnosis();
}

void MonitorPane::contextMenuEvent(QContextMenuEvent* event)
{
    const int row = indexAt(event->pos()).row();
    // A right-click outside any row shows no menu and leaves the selection as it is.
    if (row < 0)
        return;
    setSelectedPortRow(row);
    if (m_contextMenu)
        m_contextMenu->popup(event->globalPos());
}

}  // namespace quenda
