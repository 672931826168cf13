#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/prompter.h"

namespace quenda {

// Whose daily trap log is shown: all devices of the table, unknown senders, or one device
// (by its MAC address text).
struct TrapLogChoice {
    enum class Kind { AllDevices, Others, Device };
    Kind kind = Kind::AllDevices;
    std::string mac;
};

struct LogDate {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const LogDate&) const = default;
};

inline constexpr const char* kTrapLogCaption = "Quenda Manager";
inline constexpr const char* kNoSearchText = "No Search string!";
inline constexpr const char* kSearchTextNotFound = "Search string not found!";

// A match of the search in the shown text.
struct TextMatch {
    size_t position = 0;
    size_t length = 0;
};

// The trap log browser's rules, apart from any window: which file a choice and a date name,
// the text shown, the search with its messages and the deletion with its question. A MAC text
// that is not six colon-separated hexadecimal bytes never becomes a path.
class TrapLogBrowser final {
public:
    TrapLogBrowser(std::string workingFolder, Prompter& prompter);

    // The file path (relative to the working folder), or nothing for a malformed MAC text.
    static std::optional<std::string> logPath(const TrapLogChoice& choice, const LogDate& date);
    // The text shown for a file's bytes: without its final CR LF (empty below two bytes).
    static std::string shownText(std::string fileBytes);
    // The dates that have a daily file for the choice, oldest first.
    std::vector<LogDate> datesWithLogs(const TrapLogChoice& choice) const;

    // Reads the file of the choice and date; a missing file shows empty text without a
    // message, a malformed MAC text shows its message and empty text. false when refused.
    bool load(const TrapLogChoice& choice, const LogDate& date);
    // As load, but only notes the file and whether its text is empty, reading none of it.
    bool select(const TrapLogChoice& choice, const LogDate& date);
    const std::string& text() const { return m_text; }
    const std::string& currentPath() const { return m_path; }

    // The next match of the text after the last one (from the top for a new text); the
    // messages "No Search string!" and "Search string not found!" otherwise, after which the
    // next search starts at the top again.
    std::optional<TextMatch> search(const std::string& searchText);
    // F3 continues from the end of the current selection.
    void continueFrom(size_t selectionEnd);

    // Asks, then deletes the current file and empties the text; nothing for empty text (of
    // the file selected or loaded last).
    // true when the file was deleted.
    bool deleteCurrent();

private:
    std::string m_folder;
    Prompter& m_prompter;
    std::string m_path;
    std::string m_text;
    // Bytes of the text shown, whether loaded or only selected.
    uint64_t m_shownBytes = 0;
    std::string m_lastSearch;
    long long m_searchPosition = -1;
};

}  // namespace quenda
