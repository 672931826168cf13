/*
 * A table of the configuration list that replaces Qt's editing with its own click rules. A click
 * on the detail row pops up the configure menu, a click on another row selects it, and a further
 * click on the current row's value cell opens a choice menu or an edit box. Each edit marks the
 * row first, then writes the value by model row once the menu or box ends, finding the display row
 * again because the list may have been refilled meanwhile. Without a list it shows an empty
 * three-column model and paints kEmptyText instead of rows.
 */
#include "config/gui/configuration_view.h"

#include "common/prompter.h"

#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>

#include "config/configuration_list_model.h"
#include "config/gui/configuration_cell_delegate.h"
#include "config/gui/configuration_value_editor.h"
#include "config/gui/value_choice_menu.h"
#include "config/request_builder.h"

namespace quenda {

namespace {
constexpr int kEmptyTextMargin = 10;
constexpr int kRowPadding = 4;
}  // namespace

ConfigurationView::ConfigurationView(QWidget* parent)
    : QTableView(parent), m_emptyModel(new QStandardItemModel(0, 3, this))
{
    m_emptyModel->setHorizontalHeaderLabels({"class", "parameter", " Value"});
    setModel(m_emptyModel);
    setItemDelegate(new ConfigurationCellDelegate(this));
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's own editors never open; editing goes only through mousePressEvent.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + kRowPadding);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    // The value column reaches the pane's edge, so the table fills its pane.
    horizontalHeader()->setStretchLastSection(true);
    applyColumnWidths();
}

void ConfigurationView::applyColumnWidths()
{
    setColumnWidth(ConfigurationListModel::ColClass, kClassWidth);
    setColumnWidth(ConfigurationListModel::ColParameter, kParameterWidth);
    setColumnWidth(ConfigurationListModel::ColValue, kValueWidth);
}

void ConfigurationView::setListModel(ConfigurationListModel* list)
{
    if (list == m_list)
        return;
    // Drops every connection from the old list to this view, including the modelReset one made
    // below.
    if (m_list)
        m_list->disconnect(this);
    m_list = list;
    setModel(list ? static_cast<QAbstractItemModel*>(list) : m_emptyModel);
    applyColumnWidths();
    // An edit box left open over rows that were replaced would stand over another row.
    if (list)
        connect(list, &QAbstractItemModel::modelReset, this, [this] { endEdit(-1, QString(), false); });
}

const DeviceRow* ConfigurationView::selectedDevice() const
{
    return m_selectedDevice ? m_selectedDevice() : nullptr;
}

bool ConfigurationView::isEditingAllowed() const
{
    const DeviceRow* device = selectedDevice();
    // Editing needs a list that is not stale and a selected device whose status is the Get-success
    // status.
    return m_list && !m_list->isStale() && device && device->field(ColStatus) == kStatusGetSuccess;
}

bool ConfigurationView::isDetailConfigurationRow(int row) const
{
    const DeviceRow* device = selectedDevice();
    // The detail row counts only as the list's last row, and only for a product that has a detail
    // configuration.
    return m_list && m_list->isDetailRow(row) && row == m_list->rowCount() - 1 && device &&
           RequestBuilder::hasDetailConfiguration(device->field(ColProductId));
}

void ConfigurationView::mousePressEvent(QMouseEvent* event)
{
    // Other buttons, and clicks without a list, keep Qt's default handling.
    if (event->button() != Qt::LeftButton || !m_list) {
        QTableView::mousePressEvent(event);
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    // A click outside every cell is swallowed.
    if (!index.isValid())
        return;
    const int row = index.row();
    if (isDetailConfigurationRow(row)) {
        focusRow(row);
        if (m_configureMenu)
            m_configureMenu->popup(event->globalPosition().toPoint());
        return;
    }
    // While editing is not allowed, a click on an ordinary row does nothing, not even select it.
    if (!isEditingAllowed())
        return;
    // A first click on a row, or any click in the class column, only selects; a click on the
    // parameter cell of the current row does nothing.
    if (row != currentIndex().row() || index.column() == ConfigurationListModel::ColClass) {
        focusRow(row);
        return;
    }
    if (index.column() == ConfigurationListModel::ColValue)
        editValue(row);
}

// Rows are selected by the click rules above only; dragging selects nothing.
void ConfigurationView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        return;
    QTableView::mouseMoveEvent(event);
}

void ConfigurationView::focusRow(int row)
{
    selectionModel()->setCurrentIndex(m_list->index(row, ConfigurationListModel::ColClass),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    setFocus(Qt::MouseFocusReason);
}

void ConfigurationView::editValue(int row)
{
    // Named values get the menu whatever the access code; free text needs ReadWrite; any other row
    // does nothing.
    if (!m_list->valueNames(row).enumeration.empty())
        chooseValue(row);
    else if (m_list->accessCode(row) == AccessCode::ReadWrite)
        openEditor(row);
}

void ConfigurationView::chooseValue(int row)
{
    // The names are copied and the row is found again afterwards: responses and timers keep
    // running while the menu is open and may refill the list.
    QStringList names;
    for (const NamedValue& name : m_list->valueNames(row).enumeration)
        names.append(QString::fromStdString(name.name));
    const int modelRow = m_list->modelRowForDisplayRow(row);
    // The mark is set before any value changes, so the value the row holds now is taken as its old
    // one; a cancelled menu leaves the row marked but unchanged.
    m_list->markModified(row);

    ValueChoiceMenu menu(this);
    for (const QString& name : names)
        menu.addChoice(name);
    const QRect cell = visualRect(m_list->index(row, ConfigurationListModel::ColValue));
    const int chosen = menu.choose(viewport()->mapToGlobal(cell.bottomLeft() + QPoint(0, 1)));
    const int shownRow = displayRowOf(modelRow);
    // Only a 1-based choice within the names copied, on a row that is still shown, is written.
    if (chosen >= 1 && chosen <= names.size() && shownRow >= 0)
        m_list->setValueByDisplayRow(shownRow, names[chosen - 1]);
}

void ConfigurationView::openEditor(int row)
{
    // Taking the focus away commits the earlier box through its focusOutEvent before the new one
    // opens.
    if (m_editor)
        m_editor->clearFocus();  // ends the edit in progress
    const int modelRow = m_list->modelRowForDisplayRow(row);
    m_list->markModified(row);
    const QRect cell = visualRect(m_list->index(row, ConfigurationListModel::ColValue));
    auto* editor = new ConfigurationValueEditor(m_list->value(row), m_list->unit(row), cell,
                                                viewport()->width(), viewport());
    m_editor = editor;
    connect(editor, &ConfigurationValueEditor::committed, this,
            [this, modelRow](const QString& text) { endEdit(modelRow, text, true); });
    connect(editor, &ConfigurationValueEditor::cancelled, this,
            [this, modelRow] { endEdit(modelRow, QString(), false); });
    editor->show();
    editor->selectAll();
    editor->setFocus(Qt::MouseFocusReason);
}

void ConfigurationView::endEdit(int modelRow, const QString& text, bool commit)
{
    ConfigurationValueEditor* editor = m_editor;
    // m_editor is cleared first, so a nested call does not find this box again.
    m_editor = nullptr;
    std::optional<std::string> problem;
    if (commit && m_list) {
        const int row = displayRowOf(modelRow);
        // A row that is no longer shown is neither checked nor written.
        problem = row >= 0 ? m_list->entryProblem(row, text) : std::nullopt;
        if (row >= 0 && !problem)
            m_list->setValueByDisplayRow(row, text);
    }
    if (editor) {
        // Hiding the box takes its focus away, which must not end the edit a second time.
        editor->disconnect(this);
        const bool hadFocus = editor->hasFocus();
        editor->hide();
        // endEdit runs inside the editor's own signal, so the box is deleted later rather than at
        // once.
        editor->deleteLater();
        if (hadFocus)
            setFocus(Qt::OtherFocusReason);
    }
    // A value the row cannot store is refused, never wrapped into another value.
    if (problem && m_prompter)
        m_prompter->showMessage("Error", *problem, MessageIcon::Warning);
}

int ConfigurationView::displayRowOf(int modelRow) const
{
    if (!m_list || modelRow < 0)
        return -1;
    // Display rows are model rows offset by firstModelRow; with firstModelRow 40, model row 45
    // gives row 5, which is kept only if it maps back to 45.
    const int row = modelRow - m_list->firstModelRow();
    return m_list->modelRowForDisplayRow(row) == modelRow ? row : -1;
}

void ConfigurationView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    if (m_list)
        m_list->showDefinedValueNames();
}

void ConfigurationView::paintEvent(QPaintEvent* event)
{
    // When there are rows Qt paints them; otherwise the viewport is filled with the window colour
    // and kEmptyText is drawn centred and wrapped, kEmptyTextTop below the top.
    if (model() && model()->rowCount() > 0) {
        QTableView::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = viewport()->rect().adjusted(kEmptyTextMargin, kEmptyTextTop, -kEmptyTextMargin, 0);
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, kEmptyText);
}

}  // namespace quenda
