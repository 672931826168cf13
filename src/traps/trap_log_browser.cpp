/*
 * Maps a log choice and a date to a daily file below the trap folder, lists the dates that have
 * such files, and loads or only sizes the chosen file. It also searches the loaded text and
 * deletes the current file after asking. select clears the text, the search position and the shown
 * size, then notes the path and the size; load calls it and then reads the whole file.
 * deleteCurrent depends on m_shownBytes, which either call sets. The search position persists
 * between calls, and continueFrom moves it.
 */
#include "traps/trap_log_browser.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <tuple>
#include <unistd.h>

#include "common/mac_text.h"
#include "traps/trap_log_layout.h"
#include "traps/trap_log_stream.h"

namespace quenda {

namespace {

constexpr const char* kCaption = kTrapLogCaption;

std::string twoDigits(int value)
{
    // Pads single digits only: 7 gives "07", 12 stays "12".
    return (value < 10 ? "0" : "") + std::to_string(value);
}

std::string dateFileName(const LogDate& date)
{
    // The year is not padded, so only four-digit years give the twelve-character names that
    // dateOfFileName reads back.
    return std::to_string(date.year) + twoDigits(date.month) + twoDigits(date.day) + ".txt";
}

std::optional<LogDate> dateOfFileName(const std::string& name)
{
    // Only eight digits followed by ".txt" are accepted; month and day ranges are not checked.
    if (name.size() != 12 || name.substr(8) != ".txt" ||
        !std::all_of(name.begin(), name.begin() + 8, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return LogDate{std::stoi(name.substr(0, 4)), std::stoi(name.substr(4, 2)), std::stoi(name.substr(6, 2))};
}

std::optional<std::string> choiceFolder(const TrapLogChoice& choice)
{
    const std::string root(kTrapFolder);
    // Paths are relative to the working folder. A Device choice whose MAC text is malformed gives
    // nothing, which logPath, select and datesWithLogs treat as a refusal.
    switch (choice.kind) {
    case TrapLogChoice::Kind::AllDevices:
        return root;
    case TrapLogChoice::Kind::Others:
        return root + "/" + std::string(kOthersFolder);
    case TrapLogChoice::Kind::Device:
        if (!isWellFormedMac(choice.mac))
            return std::nullopt;
        return root + "/" + deviceLogFolder(choice.mac);
    }
    return std::nullopt;
}

}  // namespace

TrapLogBrowser::TrapLogBrowser(std::string workingFolder, Prompter& prompter)
    : m_folder(std::move(workingFolder)), m_prompter(prompter)
{
}

std::optional<std::string> TrapLogBrowser::logPath(const TrapLogChoice& choice, const LogDate& date)
{
    const auto folder = choiceFolder(choice);
    if (!folder)
        return std::nullopt;
    return *folder + "/" + dateFileName(date);
}

std::string TrapLogBrowser::shownText(std::string fileBytes)
{
    // Drops the last two bytes, whatever they are: 10 bytes give 8, and 1 byte gives 0.
    fileBytes.resize(fileBytes.size() < 2 ? 0 : fileBytes.size() - 2);
    return fileBytes;
}

std::vector<LogDate> TrapLogBrowser::datesWithLogs(const TrapLogChoice& choice) const
{
    std::vector<LogDate> dates;
    const auto folder = choiceFolder(choice);
    if (!folder)
        return dates;
    std::error_code error;
    // An error such as a missing folder sets error and ends the loop instead of throwing, so the
    // list comes back empty.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(m_folder) / *folder, error))
        if (entry.is_regular_file(error))
            if (const auto date = dateOfFileName(entry.path().filename().string()))
                dates.push_back(*date);
    // Directory order is unspecified, so dates are sorted by year, then month, then day.
    std::sort(dates.begin(), dates.end(), [](const LogDate& a, const LogDate& b) {
        return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
    });
    return dates;
}

bool TrapLogBrowser::select(const TrapLogChoice& choice, const LogDate& date)
{
    m_text.clear();
    m_shownBytes = 0;
    m_searchPosition = -1;
    const auto path = logPath(choice, date);
    if (!path) {
        m_path.clear();
        m_prompter.showMessage(kCaption, "\"" + choice.mac + "\" is not a MAC address; no trap file is read for it.",
                               MessageIcon::Error);
        return false;
    }
    m_path = *path;
    struct stat status {};
    if (const int fd = openLogForReading((std::filesystem::path(m_folder) / m_path).string()); fd >= 0) {
        // Mirrors shownText without reading: a 10-byte file counts as 8 shown bytes, and files of
        // two bytes or fewer, or missing files, count as empty.
        if (::fstat(fd, &status) == 0 && status.st_size > 2)
            m_shownBytes = static_cast<uint64_t>(status.st_size) - 2;
        ::close(fd);
    }
    return true;
}

bool TrapLogBrowser::load(const TrapLogChoice& choice, const LogDate& date)
{
    if (!select(choice, date))
        return false;
    // One read of the whole file: the window shows it whole. A link, a FIFO or anything but a
    // regular file shows as a missing file.
    const int fd = openLogForReading((std::filesystem::path(m_folder) / m_path).string());
    // A missing or non-regular file leaves the text empty and still returns true, with no message.
    if (fd < 0)
        return true;
    std::string bytes;
    struct stat status {};
    if (::fstat(fd, &status) == 0)
        bytes.reserve(static_cast<size_t>(status.st_size));
    std::vector<char> chunk(1 << 16);
    // Retries on EINTR and stops at end of file or on any other error, keeping the bytes read so
    // far.
    for (ssize_t got; (got = ::read(fd, chunk.data(), chunk.size())) > 0 || (got < 0 && errno == EINTR);)
        if (got > 0)
            bytes.append(chunk.data(), static_cast<size_t>(got));
    ::close(fd);
    m_text = shownText(std::move(bytes));
    // Taken from the bytes actually read, not from the earlier stat.
    m_shownBytes = m_text.size();
    return true;
}

std::optional<TextMatch> TrapLogBrowser::search(const std::string& searchText)
{
    if (searchText.empty()) {
        m_prompter.showMessage(kCaption, kNoSearchText, MessageIcon::Error);
        return std::nullopt;
    }
    // The same text continues after the last match; a new text starts from the top.
    if (searchText != m_lastSearch) {
        m_searchPosition = -1;
        m_lastSearch = searchText;
    }
    // Starting one past the last match finds overlapping matches: "aa" in "aaa" is found at 0,
    // then at 1. The initial -1 starts the search at 0.
    const size_t found = m_text.find(searchText, static_cast<size_t>(m_searchPosition + 1));
    if (found == std::string::npos) {
        m_prompter.showMessage(kCaption, kSearchTextNotFound, MessageIcon::Error);
        // After a miss, the next search wraps to the top.
        m_searchPosition = -1;
        return std::nullopt;
    }
    m_searchPosition = static_cast<long long>(found);
    return TextMatch{found, searchText.size()};
}

void TrapLogBrowser::continueFrom(size_t selectionEnd)
{
    // The next search starts one byte past selectionEnd.
    m_searchPosition = static_cast<long long>(selectionEnd);
}

bool TrapLogBrowser::deleteCurrent()
{
    // Because this is checked and not m_text, a file that was only selected can still be deleted.
    if (m_shownBytes == 0)
        return false;
    if (m_prompter.ask(QuestionId::TrapFileDelete, kCaption, "Current trap-file delete!\r\nAre you sure?", QuestionButtons::YesNo,
                       MessageIcon::Question) != Answer::Yes)
        return false;
    std::error_code error;
    // remove also returns false for a file that is already gone, which shows the same message.
    if (!std::filesystem::remove(std::filesystem::path(m_folder) / m_path, error)) {
        m_prompter.showMessage(kCaption, m_path + "\nFile could not be deleted.", MessageIcon::Error);
        return false;
    }
    // m_path is kept, so currentPath still names the deleted file.
    m_text.clear();
    m_shownBytes = 0;
    m_searchPosition = -1;
    return true;
}

}  // namespace quenda
