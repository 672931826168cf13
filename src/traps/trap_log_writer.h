#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quenda {

enum class LogFailure { Open, Write };

// The length of the part of a log's tail that ends with a whole record (its "Time : " line),
// when what follows is the start of a record cut short; the tail's length when it ends with a
// whole record or its end is not recognised (a file of some other writer is left as it is).
size_t wholeRecordsLength(std::string_view tail);

// Appends trap records to log files under a root folder. Records wait in one buffer per file
// and reach the file as whole records, one write() per batch: a short write (a full disk) is cut
// back to the last whole record. A process killed in the middle of a write can still leave the
// start of a record at the end of a file; it is cut away when the file is next opened for
// appending, so records are never glued to half a record. Files and folders are opened without following links and without
// blocking, and only regular files are written; new files are made 0600 and new folders 0700.
// A file that cannot be opened or written is reported once (until it works again) and the
// other files are still written.
class TrapLogWriter final {
public:
    using FailureReport = std::function<void(const std::string& relativePath, LogFailure failure)>;

    TrapLogWriter(std::string rootFolder, FailureReport reportFailure);
    ~TrapLogWriter();
    TrapLogWriter(const TrapLogWriter&) = delete;
    TrapLogWriter& operator=(const TrapLogWriter&) = delete;

    // Queues the record for the file (relative to the root folder, "/"-separated, no "." or
    // ".." parts); false when the file could not be opened or an earlier batch was lost.
    bool append(const std::string& relativePath, std::string_view record);
    // Writes every queued record; false when some could not be written.
    bool flush();
    // Writes the queued records and closes every file; the next record of a file opens it again.
    void closeAll();
    // True once any file could not be opened or written.
    bool hadFailure() const { return m_hadFailure; }

private:
    struct OpenLog {
        int fd = -1;
        std::string pending;
        // Where each queued record ends in pending.
        std::vector<size_t> recordEnds;
    };

    OpenLog* open(const std::string& relativePath);
    bool writeQueued(const std::string& relativePath, OpenLog& log);
    void report(const std::string& relativePath, LogFailure failure);

    std::string m_root;
    FailureReport m_reportFailure;
    std::map<std::string, OpenLog, std::less<>> m_files;
    std::set<std::string, std::less<>> m_reportedFailures;
    bool m_hadFailure = false;
};

}  // namespace quenda
