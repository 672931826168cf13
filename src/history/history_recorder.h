#pragma once

#include <QString>

#include <memory>
#include <string>
#include <string_view>

#include "history/history_event.h"
#include "history/history_sink.h"

namespace quenda {

class HistoryWriter;

// Records into the history database of one working folder, with the current time (UTC) and
// the operating-system user. One recorder per folder and process (see forDirectory()), written
// by one writer thread; a disabled recorder drops everything.
class HistoryRecorder final : public HistorySink {
public:
    // The settings keys (beside the window's keys) that bound the history.
    static constexpr auto kRetentionDaysKey = "History/RetentionDays";
    static constexpr auto kMaxEventsKey = "History/MaxEvents";
    // QUENDA_HISTORY=off turns recording off for a run (side-by-side measurements).
    static constexpr auto kSwitchVariable = "QUENDA_HISTORY";

    // A recorder writing to the database at path (none: disabled).
    explicit HistoryRecorder(QString path, HistoryRetention retention = {});
    ~HistoryRecorder() override;

    // The recorder of the working folder dir, made on first use; it writes until the
    // application object goes. Disabled when QUENDA_HISTORY is "off".
    static HistoryRecorder& forDirectory(const QString& dir);
    // Waits until the recorder of dir, when this process has one, has written its queue.
    static void flushExisting(const QString& dir);
    // Waits until every recorder of this process has written its queue.
    static void flushAll();
    // The database path in a working folder.
    static QString databasePath(const QString& dir);
    // The retention the settings ask for (defaults when the keys are absent or invalid).
    static HistoryRetention retentionFromSettings();
    // The operating-system user running this process.
    static std::string currentUser();

    void record(std::string_view mac, std::string_view kind, std::string summary,
                std::string details = "{}") override;
    void recordAll(std::vector<HistoryEvent> events) override;
    // Waits until every event recorded so far is written (readers in this process call it).
    void flush();
    bool isEnabled() const { return m_writer != nullptr; }
    bool failed() const;
    const QString& path() const { return m_path; }

private:
    QString m_path;
    std::string m_user;
    std::unique_ptr<HistoryWriter> m_writer;
};

// The device table's form of a MAC address text (lower case, colons); the text as it is when
// it is no MAC address.
std::string historyMac(std::string_view mac);

}  // namespace quenda
