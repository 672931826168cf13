#pragma once

#include <string>
#include <string_view>

namespace quenda {

class WorkingDirectory;

// Records an event into the history of the working folder (see HistoryRecorder): for the
// inventory's and the memo's own changes, which happen seldom.
void recordHistory(const WorkingDirectory& directory, std::string_view mac, std::string_view kind,
                   std::string summary, std::string details = "{}");

// Records that the memo of the device was stored with that text (its length, not the text).
void recordMemoEdit(const WorkingDirectory& directory, std::string_view mac, std::string_view note);

}  // namespace quenda
