#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace quenda {

// Appends trap records to log files under a root folder. Files stay open between records so
// a trap storm costs one write per file, not an open and a close; flush() after each burst
// hands everything written so far to the system. A file whose folder or file cannot be made
// is reported once (until it can be opened again) and the other files are still written.
class TrapLogWriter final {
public:
    using FailureReport = std::function<void(const std::string& relativePath)>;

    TrapLogWriter(std::string rootFolder, FailureReport reportFailure);
    ~TrapLogWriter();
    TrapLogWriter(const TrapLogWriter&) = delete;
    TrapLogWriter& operator=(const TrapLogWriter&) = delete;

    // Appends the text to the file (relative to the root folder); false when it could not be opened.
    bool append(const std::string& relativePath, std::string_view text);
    void flush();
    // Closes every file; the next record of a file opens it again.
    void closeAll();

private:
    std::FILE* open(const std::string& relativePath);

    std::string m_root;
    FailureReport m_reportFailure;
    std::map<std::string, std::FILE*> m_files;
    std::set<std::string> m_reportedFailures;
};

}  // namespace quenda
