#include "traps/trap_log_browser.h"

#include <algorithm>
#include <tuple>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/mac_text.h"
#include "traps/trap_log_layout.h"

namespace quenda {

namespace {

constexpr const char* kCaption = "Quenda Manager";

std::string twoDigits(int value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

std::string dateFileName(const LogDate& date)
{
    return std::to_string(date.year) + twoDigits(date.month) + twoDigits(date.day) + ".txt";
}

std::optional<LogDate> dateOfFileName(const std::string& name)
{
    if (name.size() != 12 || name.substr(8) != ".txt" ||
        !std::all_of(name.begin(), name.begin() + 8, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return LogDate{std::stoi(name.substr(0, 4)), std::stoi(name.substr(4, 2)), std::stoi(name.substr(6, 2))};
}

std::optional<std::string> choiceFolder(const TrapLogChoice& choice)
{
    const std::string root(kTrapFolder);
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
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(m_folder) / *folder, error))
        if (entry.is_regular_file(error))
            if (const auto date = dateOfFileName(entry.path().filename().string()))
                dates.push_back(*date);
    std::sort(dates.begin(), dates.end(), [](const LogDate& a, const LogDate& b) {
        return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
    });
    return dates;
}

bool TrapLogBrowser::load(const TrapLogChoice& choice, const LogDate& date)
{
    m_text.clear();
    m_searchPosition = -1;
    const auto path = logPath(choice, date);
    if (!path) {
        m_path.clear();
        m_prompter.showMessage(kCaption, "\"" + choice.mac + "\" is not a MAC address; no trap file is read for it.",
                               MessageIcon::Error);
        return false;
    }
    m_path = *path;
    // One read of the whole file: daily logs of a trap storm run to tens of megabytes.
    std::FILE* file = std::fopen((std::filesystem::path(m_folder) / m_path).c_str(), "rb");
    if (!file)
        return true;
    std::string bytes;
    char chunk[1 << 16];
    std::error_code error;
    const auto size = std::filesystem::file_size(std::filesystem::path(m_folder) / m_path, error);
    if (!error)
        bytes.reserve(static_cast<size_t>(size));
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        bytes.append(chunk, got);
    std::fclose(file);
    m_text = shownText(std::move(bytes));
    return true;
}

std::optional<TextMatch> TrapLogBrowser::search(const std::string& searchText)
{
    if (searchText.empty()) {
        m_prompter.showMessage(kCaption, "No Search string!", MessageIcon::Error);
        return std::nullopt;
    }
    if (searchText != m_lastSearch) {
        m_searchPosition = -1;
        m_lastSearch = searchText;
    }
    const size_t found = m_text.find(searchText, static_cast<size_t>(m_searchPosition + 1));
    if (found == std::string::npos) {
        m_prompter.showMessage(kCaption, "Search string not found!", MessageIcon::Error);
        m_searchPosition = -1;
        return std::nullopt;
    }
    m_searchPosition = static_cast<long long>(found);
    return TextMatch{found, searchText.size()};
}

void TrapLogBrowser::continueFrom(size_t selectionEnd)
{
    m_searchPosition = static_cast<long long>(selectionEnd);
}

bool TrapLogBrowser::deleteCurrent()
{
    if (m_text.empty())
        return false;
    if (m_prompter.ask(QuestionId::TrapFileDelete, kCaption, "Current trap-file delete!\r\nAre you sure?", QuestionButtons::YesNo,
                       MessageIcon::Question) != Answer::Yes)
        return false;
    std::error_code error;
    if (!std::filesystem::remove(std::filesystem::path(m_folder) / m_path, error)) {
        m_prompter.showMessage(kCaption, m_path + "\nFile could not be deleted.", MessageIcon::Error);
        return false;
    }
    m_text.clear();
    m_searchPosition = -1;
    return true;
}

}  // namespace quenda
