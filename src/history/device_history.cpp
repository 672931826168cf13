#include "history/device_history.h"

#include <QString>

#include "common/working_directory.h"
#include "history/history_event.h"
#include "history/history_recorder.h"

namespace quenda {

void recordHistory(const WorkingDirectory& directory, std::string_view mac, std::string_view kind,
                   std::string summary, std::string details)
{
    HistoryRecorder::forDirectory(QString::fromStdString(directory.path()))
        .record(mac, kind, std::move(summary), std::move(details));
}

void recordMemoEdit(const WorkingDirectory& directory, std::string_view mac, std::string_view note)
{
    recordHistory(directory, mac, history_kind::kMemo,
                  note.empty() ? std::string("Memo emptied") : "Memo edited (" + std::to_string(note.size()) + " characters)",
                  "{\"characters\":" + std::to_string(note.size()) + "}");
}

}  // namespace quenda
