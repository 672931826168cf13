/*
 * Writes device history records to the recorder of a working directory. recordHistory is the
 * common path, and recordMemoEdit and DeviceAdditionHistory build the summary and details for memo
 * edits and for added table rows. One DeviceAdditionHistory watches a table as its child, and a
 * held Pause suppresses its records.
 */
#include "history/device_history.h"

#include <QString>

#include "common/working_directory.h"
#include "history/history_event.h"
#include "history/history_recorder.h"
#include "inventory/device_table.h"

namespace quenda {

void recordHistory(const WorkingDirectory& directory, std::string_view mac, std::string_view kind,
                   std::string summary, std::string details)
{
    HistoryRecorder::forDirectory(QString::fromStdString(directory.path()))
        .record(mac, kind, std::move(summary), std::move(details));
}

void recordMemoEdit(const WorkingDirectory& directory, std::string_view mac, std::string_view note)
{
    // The count is the note's size in bytes, and the details hold only that number, so they are
    // written as JSON text directly.
    recordHistory(directory, mac, history_kind::kMemo,
                  note.empty() ? std::string("Memo emptied") : "Memo edited (" + std::to_string(note.size()) + " characters)",
                  "{\"characters\":" + std::to_string(note.size()) + "}");
}

DeviceAdditionHistory::DeviceAdditionHistory(DeviceTable& table, WorkingDirectory directory)
    : QObject(&table), m_table(table), m_directory(std::move(directory))
{
    connect(&table, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { onRowsInserted(first, last); });
}

void DeviceAdditionHistory::watch(DeviceTable& table, const WorkingDirectory& directory)
{
    // Only one watcher per table: a direct child of this type with any name counts.
    if (!table.findChild<DeviceAdditionHistory*>(QString(), Qt::FindDirectChildrenOnly))
        new DeviceAdditionHistory(table, directory);
}

DeviceAdditionHistory::Pause::Pause(DeviceAdditionHistory* history) : m_history(history)
{
    // A counter, not a flag, so nested pauses keep recording off until the last one ends; without
    // a watcher a pause does nothing.
    if (m_history)
        ++m_history->m_paused;
}

DeviceAdditionHistory::Pause::~Pause()
{
    if (m_history)
        --m_history->m_paused;
}

DeviceAdditionHistory::Pause DeviceAdditionHistory::pause(DeviceTable& table)
{
    return Pause(table.findChild<DeviceAdditionHistory*>(QString(), Qt::FindDirectChildrenOnly));
}

void DeviceAdditionHistory::onRowsInserted(int first, int last)
{
    if (m_paused > 0)
        return;
    for (int row = first; row <= last; ++row)
        recordHistory(m_directory, m_table.field(row, ColMac), history_kind::kAdded,
                      "Added: " + m_table.field(row, ColName) + " " + m_table.field(row, ColIp));
}

}  // namespace quenda
