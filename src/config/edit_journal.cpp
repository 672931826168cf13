/*
 * Follows the configuration list's changes to record, for each model row, the value it had before
 * its mark and a stack of steps with the newest last. Changes arrive through onValuesChanged,
 * which compares each row with m_seen. undo, revert and putBack write values back while m_applying
 * makes that handler ignore them. A model reset drops every old value and step and takes the shown
 * rows in again. forgetRow removes a row's old value and each of its steps, so undo and revert
 * have nothing left for a row whose mark is gone.
 */
#include "config/edit_journal.h"

#include <algorithm>

#include "config/configuration_list_model.h"

namespace quenda {

EditJournal::EditJournal(ConfigurationListModel& list, QObject* parent) : QObject(parent), m_list(list)
{
    connect(&list, &QAbstractItemModel::modelReset, this, [this] {
        // Rows shown anew: what was marked was asked about (or cleared) before.
        m_original.clear();
        m_steps.clear();
        takeInShownRows();
        emit changed();
    });
    connect(&list, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last) { onValuesChanged(first.row(), last.row()); });
    // The rows already shown are taken in so that the first change is compared with them.
    takeInShownRows();
}

void EditJournal::takeInShownRows()
{
    // Only m_seen is refilled here; m_original gains an entry for each row already marked, and
    // emplace leaves an existing entry as it is.
    m_seen.clear();
    for (int row = 0; row < m_list.displayRowCount(); ++row) {
        const int modelRow = m_list.modelRowForDisplayRow(row);
        if (modelRow < 0)
            continue;
        m_seen[modelRow] = m_list.value(row);
        // Marks left from before (a load applied while the rows were shown by another view)
        // have no older value than the one shown.
        if (m_list.isModified(row))
            m_original.emplace(modelRow, m_list.value(row));
    }
}

void EditJournal::onValuesChanged(int first, int last)
{
    // Writes made by putBack are not edits.
    if (m_applying)
        return;
    bool any = false;
    for (int row = std::max(0, first); row <= last && row < m_list.displayRowCount(); ++row) {
        const int modelRow = m_list.modelRowForDisplayRow(row);
        if (modelRow < 0)
            continue;
        const QString value = m_list.value(row);
        // A row never seen before counts its current value as the one seen.
        const QString seen = m_seen.count(modelRow) ? m_seen[modelRow] : value;
        m_seen[modelRow] = value;
        // A row whose mark has gone loses its old value and all its steps.
        if (!m_list.isModified(row)) {
            if (m_original.count(modelRow)) {
                forgetRow(modelRow);
                any = true;
            }
            continue;
        }
        if (!m_original.count(modelRow)) {
            // The mark is set before the new value arrives: the value seen is the old one.
            m_original[modelRow] = seen;
            m_steps.push_back({modelRow, seen, true});
            any = true;
        } else if (value != seen) {
            // The value typed or chosen right after the mark opened its editor belongs to the
            // marking step.
            const bool sameStep = !m_steps.empty() && m_steps.back().modelRow == modelRow && m_steps.back().marked &&
                                  m_steps.back().before == seen;
            // Any later change is a step of its own that holds the value before it.
            if (!sameStep)
                m_steps.push_back({modelRow, seen, false});
            any = true;
        }
    }
    if (any)
        emit changed();
}

void EditJournal::forgetRow(int modelRow)
{
    m_original.erase(modelRow);
    // Erase-remove: this drops every step of the row and keeps the order of the others.
    m_steps.erase(std::remove_if(m_steps.begin(), m_steps.end(), [modelRow](const Step& step) {
                      return step.modelRow == modelRow;
                  }),
                  m_steps.end());
}

void EditJournal::putBack(int modelRow, const QString& value, bool keepMark)
{
    // m_applying is true only while the list is written, so the dataChanged those writes send is
    // ignored; m_seen is then updated here by hand.
    m_applying = true;
    if (!keepMark)
        m_list.clearModifiedMarkOfModelRow(modelRow);
    m_list.setValueByModelRow(modelRow, value);
    m_applying = false;
    m_seen[modelRow] = value;
}

bool EditJournal::undo()
{
    if (m_steps.empty())
        return false;
    const Step step = m_steps.back();
    m_steps.pop_back();
    // Example: value 5, marked, then 7 (the same step), then 9. Undo puts 7 back and keeps the
    // mark; a second undo puts 5 back, clears the mark and forgets the row.
    putBack(step.modelRow, step.before, !step.marked);
    if (step.marked)
        forgetRow(step.modelRow);
    emit changed();
    return true;
}

bool EditJournal::revert(int displayRow)
{
    const int modelRow = m_list.modelRowForDisplayRow(displayRow);
    const auto original = m_original.find(modelRow);
    // Fails unless the row is shown, is marked and has a recorded old value.
    if (modelRow < 0 || !m_list.isModified(displayRow) || original == m_original.end())
        return false;
    putBack(modelRow, original->second, false);
    forgetRow(modelRow);
    emit changed();
    return true;
}

std::optional<QString> EditJournal::oldValue(int displayRow) const
{
    const int modelRow = m_list.modelRowForDisplayRow(displayRow);
    if (modelRow < 0 || !m_list.isModified(displayRow))
        return std::nullopt;
    const auto original = m_original.find(modelRow);
    // A marked row with no recorded old value reports its current value.
    return original == m_original.end() ? m_list.value(displayRow) : original->second;
}

std::vector<PendingEdit> EditJournal::pendingEdits() const
{
    std::vector<PendingEdit> edits;
    for (int row = 0; row < m_list.displayRowCount(); ++row) {
        if (!m_list.isModified(row))
            continue;
        PendingEdit edit;
        edit.displayRow = row;
        edit.modelRow = m_list.modelRowForDisplayRow(row);
        edit.className = m_list.data(m_list.index(row, ConfigurationListModel::ColClass)).toString();
        edit.parameter = m_list.data(m_list.index(row, ConfigurationListModel::ColParameter)).toString();
        edit.before = oldValue(row).value_or(QString());
        edit.after = m_list.value(row);
        // Whether a value is secret depends only on the parameter label containing "password" in
        // any case.
        edit.secret = isSecret(edit.parameter);
        edits.push_back(std::move(edit));
    }
    return edits;
}

bool EditJournal::isSecret(const QString& parameter)
{
    return parameter.contains("password", Qt::CaseInsensitive);
}

}  // namespace quenda
