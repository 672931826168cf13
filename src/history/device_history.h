#pragma once

#include <QObject>

#include <string>
#include <string_view>

#include "common/working_directory.h"

namespace quenda {

class DeviceTable;

// Records an event into the history of the working folder (see HistoryRecorder): for the
// inventory's and the memo's own changes, which happen seldom.
void recordHistory(const WorkingDirectory& directory, std::string_view mac, std::string_view kind,
                   std::string summary, std::string details = "{}");

// Records that the memo of the device was stored with that text (its length, not the text).
void recordMemoEdit(const WorkingDirectory& directory, std::string_view mac, std::string_view note);

// Records every row added to a device table as a device added, except while paused (rows read
// from the device list file are not new). A child of the table.
class DeviceAdditionHistory final : public QObject {
    Q_OBJECT

public:
    DeviceAdditionHistory(DeviceTable& table, WorkingDirectory directory);

    // Follows the table from now on (once per table).
    static void watch(DeviceTable& table, const WorkingDirectory& directory);

    // Rows added while the object lives are not recorded.
    class Pause final {
    public:
        explicit Pause(DeviceAdditionHistory* history);
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        DeviceAdditionHistory* m_history;
    };
    // A pause of the table's history (none followed: a pause of nothing).
    static Pause pause(DeviceTable& table);

private:
    void onRowsInserted(int first, int last);

    DeviceTable& m_table;
    WorkingDirectory m_directory;
    int m_paused = 0;
};

}  // namespace quenda
