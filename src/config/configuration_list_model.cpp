/*
 * Presents a window of consecutive ParameterModel rows as a three-column Qt table. It can show all
 * rows, one class, or one port's block, and an optional trailing "Detail Configuration" row that
 * has no model row. Each display row keeps its own value text and an optional saved value from
 * Compare. Modified marks live in the ParameterModel, so they outlive refills of the list. Because
 * the window is contiguous from m_firstModelRow, a model row maps to display row modelRow −
 * m_firstModelRow. Refills reset the whole model, and value or mark changes emit dataChanged over
 * the affected rows.
 */
#include "config/configuration_list_model.h"

#include "config/value_codec.h"
#include "config/value_entry.h"

#include "config/port_rows.h"

#include <algorithm>

namespace quenda {

namespace {

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

ConfigurationListModel::ConfigurationListModel(ParameterModel& model, QObject* parent)
    : QAbstractTableModel(parent), m_model(model)
{
}

int ConfigurationListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : displayRowCount();
}

int ConfigurationListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant ConfigurationListModel::data(const QModelIndex& index, int role) const
{
    // Indexes outside the shown rows yield an empty QVariant for every role.
    if (!index.isValid() || !isDisplayRow(index.row()))
        return {};
    const DisplayRow& row = m_rows[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColClass: return row.classText;
        case ColParameter: return row.label;
        case ColValue: return row.value;
        default: return {};
        }
    // The custom roles expose row state to views and delegates. ModelRowRole is -1 for the detail
    // row.
    case ModelRowRole: return row.modelRow;
    case AccessCodeRole: return static_cast<int>(accessCode(index.row()));
    case ModifiedRole: return isModified(index.row());
    case DetailRowRole: return row.modelRow < 0;
    // Only rows marked by markDifferences carry a saved value, and a tooltip shows it.
    case ComparedValueRole: return row.comparedValue ? QVariant(*row.comparedValue) : QVariant();
    case Qt::ToolTipRole:
        return row.comparedValue ? QVariant(QStringLiteral("Saved value: %1").arg(*row.comparedValue)) : QVariant();
    default: return {};
    }
}

QVariant ConfigurationListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColClass: return QStringLiteral("class");
    case ColParameter: return QStringLiteral("parameter");
    case ColValue: return QStringLiteral(" Value");
    default: return {};
    }
}

void ConfigurationListModel::clearRows()
{
    beginResetModel();
    m_rows.clear();
    // Resetting the window start and the port leaves no stale mapping for setValueByModelRow.
    m_firstModelRow = 0;
    m_port = 0;
    endResetModel();
}

void ConfigurationListModel::showLoadedRows()
{
    m_port = 0;
    showModelRows(0, m_model.rowCount());
    // The signal follows the refill so that listeners see the new rows.
    emit classFilterReloaded();
}

// Rows first .. end - 1 of the model, up to the first row without identifier.
void ConfigurationListModel::showModelRows(int first, int end)
{
    // A full reset is used because the window start and the row count both change.
    beginResetModel();
    m_rows.clear();
    m_firstModelRow = first;
    // The end bound, the model's own size and the first row without an identifier each stop the
    // refill.
    for (int modelRow = first; modelRow < end && m_model.hasRow(modelRow); ++modelRow) {
        if (m_model.record(modelRow).identifier.empty())
            break;
        m_rows.push_back(displayRowFor(modelRow));
    }
    endResetModel();
}

ConfigurationListModel::DisplayRow ConfigurationListModel::displayRowFor(int modelRow) const
{
    DisplayRow row;
    row.modelRow = modelRow;
    // Hidden rows are still listed but get empty class and label. The empty label ends a saved
    // file at that row.
    if (m_model.accessCode(modelRow) != AccessCode::Hidden) {
        const ParameterRecord& record = m_model.record(modelRow);
        row.classText = fromStd(record.classPath);
        row.label = fromStd(record.label);
    }
    return row;
}

void ConfigurationListModel::appendDetailRow()
{
    // Every get build asks for the row; a list that already ends with it (the follow-up of a
    // cut get, a refresh) keeps just the one.
    if (!m_rows.empty() && isDetailRow(displayRowCount() - 1))
        return;
    const int at = displayRowCount();
    // Insertion at the end keeps existing display rows and their value text.
    beginInsertRows({}, at, at);
    DisplayRow row;
    row.classText = kDetailConfiguration;
    m_rows.push_back(row);
    endInsertRows();
}

int ConfigurationListModel::modelRowForDisplayRow(int displayRow) const
{
    return isDisplayRow(displayRow) ? m_rows[static_cast<size_t>(displayRow)].modelRow : -1;
}

std::string ConfigurationListModel::valueText(int displayRow) const
{
    return value(displayRow).toStdString();
}

void ConfigurationListModel::showClassEntry(int entry)
{
    // The filter index is set first, so the model's state matches the rows shown.
    m_model.setClassFilterIndex(entry);
    m_port = 0;
    // Entry 0 shows every row. Entry n shows the rows between boundaries n and n+1.
    if (entry == 0)
        showModelRows(0, m_model.rowCount());
    else
        showModelRows(m_model.classFilterBoundary(entry), m_model.classFilterBoundary(entry + 1));
}

void ConfigurationListModel::showPort(int classEntry, int port)
{
    // Port 0 or less means all ports, so the whole port class entry kPortClassEntry is shown
    // instead of one block.
    if (port <= 0) {
        showClassEntry(kPortClassEntry);
        return;
    }
    m_model.setClassFilterIndex(classEntry);
    m_port = port;
    // A port's block is kRowsPerPort rows starting at portFirstRow within the class.
    const int first = portFirstRow(m_model.classFilterBoundary(classEntry), port);
    showModelRows(first, first + kRowsPerPort);
}

QStringList ConfigurationListModel::classFilterEntries() const
{
    QStringList entries;
    for (const std::string& entry : m_model.classFilterEntries())
        entries.append(fromStd(entry));
    return entries;
}

QStringList ConfigurationListModel::portFilterEntries(int portCount)
{
    // Index 0 is kAllPorts and index n is port n. For portCount 2 the list is kAllPorts,
    // "/Port/1", "/Port/2".
    QStringList entries{kAllPorts};
    for (int port = 1; port <= portCount; ++port)
        entries.append(QStringLiteral("/Port/%1").arg(port));
    return entries;
}

QString ConfigurationListModel::value(int displayRow) const
{
    return isDisplayRow(displayRow) ? m_rows[static_cast<size_t>(displayRow)].value : QString();
}

void ConfigurationListModel::setValueByDisplayRow(int displayRow, const QString& text)
{
    // Out-of-range rows are ignored, which includes negative ones from setValueByModelRow.
    if (!isDisplayRow(displayRow))
        return;
    DisplayRow& row = m_rows[static_cast<size_t>(displayRow)];
    row.value = text;
    // A new value drops the Compare mark, since it no longer shows this value's difference.
    row.comparedValue.reset();
    valuesChanged(displayRow, displayRow);
}

void ConfigurationListModel::setValueByModelRow(int modelRow, const QString& text)
{
    // The display row is the offset into the current window. With the window starting at model row
    // 40, model row 42 is display row 2. Rows outside the window are dropped by the check in
    // setValueByDisplayRow.
    if (modelRow < 0 || modelRow > kMaxModelRow)
        return;
    setValueByDisplayRow(modelRow - m_firstModelRow, text);
}

std::vector<ComparedRow> ConfigurationListModel::comparedRows() const
{
    // There is one entry per display row, so entries line up with display rows. The detail row
    // gets an empty identifier and is not compared.
    std::vector<ComparedRow> rows;
    rows.reserve(m_rows.size());
    for (int displayRow = 0; displayRow < displayRowCount(); ++displayRow) {
        const int modelRow = modelRowForDisplayRow(displayRow);
        ComparedRow row;
        row.value = value(displayRow).toStdString();
        if (modelRow >= 0 && m_model.hasRow(modelRow)) {
            const ParameterRecord& record = m_model.record(modelRow);
            row.identifier = record.identifier;
            row.parameter = record.label;
            row.compared = isComparedParameter(record, m_model.accessCode(modelRow));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string ConfigurationListModel::identifier(int displayRow) const
{
    const int modelRow = modelRowForDisplayRow(displayRow);
    // An empty identifier means the detail row or a row the model no longer has.
    if (modelRow < 0 || !m_model.hasRow(modelRow))
        return {};
    return m_model.record(modelRow).identifier;
}

std::vector<std::string> ConfigurationListModel::shownKeys() const
{
    // This holds one key per display row, in display order, the same order savedText writes.
    std::vector<std::string> keys;
    keys.reserve(m_rows.size());
    for (int displayRow = 0; displayRow < displayRowCount(); ++displayRow)
        keys.push_back(identifier(displayRow));
    return keys;
}

ListKeys ConfigurationListModel::keysOfRows(int first, int end) const
{
    ListKeys list;
    // savedRows counts the leading rows with a label, which is how many rows a file saved from
    // this view holds. For rows labelled A, hidden, B, keys holds 3 and savedRows is 1.
    bool saved = true;
    for (int modelRow = first; modelRow < end && m_model.hasRow(modelRow); ++modelRow) {
        const ParameterRecord& record = m_model.record(modelRow);
        if (record.identifier.empty())
            break;
        saved = saved && !displayRowFor(modelRow).label.isEmpty();
        list.keys.push_back(record.identifier);
        if (saved)
            ++list.savedRows;
    }
    return list;
}

std::vector<ListKeys> ConfigurationListModel::savedViewKeys() const
{
    // Views are listed in a fixed order: the whole list, then each class entry, then each port
    // block of classes with ports.
    std::vector<ListKeys> views{keysOfRows(0, m_model.rowCount())};
    for (int entry = 1; entry < m_model.classFilterEntryCount(); ++entry)
        views.push_back(keysOfRows(m_model.classFilterBoundary(entry), m_model.classFilterBoundary(entry + 1)));
    for (int entry = 1; entry < m_model.classFilterEntryCount(); ++entry) {
        if (!classHasPorts(m_model.classFilterEntries()[static_cast<size_t>(entry)]))
            continue;
        const int classFirst = m_model.classFilterBoundary(entry);
        const int classEnd = m_model.classFilterBoundary(entry + 1);
        // Ports are numbered from 1 until a port's first row falls past the class's end.
        for (int port = 1; portFirstRow(classFirst, port) < classEnd; ++port) {
            const int first = portFirstRow(classFirst, port);
            views.push_back(keysOfRows(first, first + kRowsPerPort));
        }
    }
    return views;
}

bool ConfigurationListModel::isUnitIdentityRow(int displayRow) const
{
    const int modelRow = modelRowForDisplayRow(displayRow);
    return modelRow >= 0 && m_model.hasRow(modelRow) && isUnitIdentity(m_model.record(modelRow));
}

void ConfigurationListModel::markDifferences(const std::vector<ValueDifference>& differences)
{
    // All marks are cleared first, so rows that now match lose an old mark.
    for (DisplayRow& row : m_rows)
        row.comparedValue.reset();
    for (const ValueDifference& difference : differences)
        if (isDisplayRow(difference.row))
            m_rows[static_cast<size_t>(difference.row)].comparedValue = QString::fromStdString(difference.right);
    // A single change signal covers every row, because any row's mark may have changed.
    if (!m_rows.empty())
        valuesChanged(0, displayRowCount() - 1);
}

bool ConfigurationListModel::hasDifferenceMark(int displayRow) const
{
    return isDisplayRow(displayRow) && m_rows[static_cast<size_t>(displayRow)].comparedValue.has_value();
}

AccessCode ConfigurationListModel::accessCode(int displayRow) const
{
    return m_model.accessCode(modelRowForDisplayRow(displayRow));
}

const ValueNames& ConfigurationListModel::valueNames(int displayRow) const
{
    return m_model.valueNames(modelRowForDisplayRow(displayRow));
}

QString ConfigurationListModel::unit(int displayRow) const
{
    return fromStd(m_model.record(modelRowForDisplayRow(displayRow)).unit);
}

QString ConfigurationListModel::committedText(int displayRow, const QString& typed) const
{
    // The typed text is normalised with the row's unit.
    return fromStd(committedValueText(typed.toStdString(), unit(displayRow).toStdString()));
}

std::optional<std::string> ConfigurationListModel::entryProblem(int displayRow, const QString& text) const
{
    // Out-of-range rows and the detail row have no entry rules, so they report no problem.
    if (!isDisplayRow(displayRow) || isDetailRow(displayRow))
        return std::nullopt;
    const int modelRow = modelRowForDisplayRow(displayRow);
    return ValueCodec::entryProblem(text.toStdString(), m_model.record(modelRow), m_model.valueNames(modelRow));
}

bool ConfigurationListModel::isDetailRow(int displayRow) const
{
    return isDisplayRow(displayRow) && m_rows[static_cast<size_t>(displayRow)].modelRow < 0;
}

int ConfigurationListModel::modifiedRowCount() const
{
    // Only shown rows are counted. Marks on rows outside the window stay in the model and are not
    // counted here.
    int count = 0;
    for (int row = 0; row < displayRowCount(); ++row)
        if (isModified(row))
            ++count;
    return count;
}

bool ConfigurationListModel::isModified(int displayRow) const
{
    const int modelRow = modelRowForDisplayRow(displayRow);
    // The detail row has no model row and is never modified.
    return modelRow >= 0 && m_model.isModified(modelRow);
}

void ConfigurationListModel::markModified(int displayRow)
{
    const int modelRow = modelRowForDisplayRow(displayRow);
    if (modelRow < 0)
        return;
    m_model.setModified(modelRow, true);
    valuesChanged(displayRow, displayRow);
}

void ConfigurationListModel::clearModifiedMarkOfModelRow(int modelRow)
{
    // The mark is cleared in the model even when the row is not shown, and the display repaints
    // only if it is.
    m_model.setModified(modelRow, false);
    const int displayRow = modelRow - m_firstModelRow;
    if (isDisplayRow(displayRow))
        valuesChanged(displayRow, displayRow);
}

void ConfigurationListModel::clearModifiedMarksBefore(int displayRow)
{
    // The bound is capped at the row count. For displayRow 5 with 3 rows, rows 0 to 2 are cleared.
    const int end = std::min(displayRow, displayRowCount());
    for (int row = 0; row < end; ++row)
        m_model.setModified(modelRowForDisplayRow(row), false);
    if (end > 0)
        valuesChanged(0, end - 1);
}

void ConfigurationListModel::clearAllModifiedMarks()
{
    // Marks are cleared for every model row, not only the rows shown.
    m_model.clearModifiedMarks();
    if (!m_rows.empty())
        valuesChanged(0, displayRowCount() - 1);
}

void ConfigurationListModel::setStale(bool stale)
{
    // Repeating the same state emits nothing.
    if (m_stale == stale)
        return;
    m_stale = stale;
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(displayRowCount() - 1, ColValue));
}

void ConfigurationListModel::showDefinedValueNames()
{
    for (int displayRow = 0; displayRow < displayRowCount(); ++displayRow) {
        DisplayRow& row = m_rows[static_cast<size_t>(displayRow)];
        // A value shown as a number is replaced by the name of the first defined value whose
        // number formats to the same text. For example, "3" becomes "Auto" for {3, "Auto"}, but
        // "03" does not match.
        for (const NamedValue& defined : valueNames(displayRow).defined) {
            if (row.value == QString::number(defined.number)) {
                row.value = fromStd(defined.name);
                valuesChanged(displayRow, displayRow);
                break;
            }
        }
    }
}

void ConfigurationListModel::valuesChanged(int firstDisplayRow, int lastDisplayRow)
{
    // Columns 0 through ColValue cover every column of the row.
    emit dataChanged(index(firstDisplayRow, 0), index(lastDisplayRow, ColValue));
}

}  // namespace quenda
