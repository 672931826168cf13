/*
 * Keeps one note per device as a file in the working directory's memo folder, named from a
 * well-formed MAC. Notes are stored with CR LF line breaks and shown with LF. read returns empty
 * on any failure. readReported and openForEditing report problems through the prompter and return
 * nullopt. save refuses to replace a note it cannot read, and writes new text atomically.
 */
#include "memo/memo_store.h"

#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "common/atomic_file.h"
#include "common/mac_text.h"
#include "common/prompter.h"

namespace quenda {

namespace {

constexpr std::string_view kFolder = "memo";
constexpr std::string_view kSuffix = "_memo.dat";

// Normalises every line break to the given text.
std::string withLineBreaks(std::string_view text, std::string_view lineBreak)
{
    std::string result;
    // Reserves about one extra byte per 16 for LF or CR growing into CR LF.
    result.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR followed by LF counts as one break. For example, "a\r\nb\rc\nd" with CR LF gives
        // "a\r\nb\r\nc\r\nd".
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            result.append(lineBreak);
        } else if (text[i] == '\n') {
            result.append(lineBreak);
        } else {
            result.push_back(text[i]);
        }
    }
    return result;
}

}  // namespace

std::optional<std::string> memoFileName(std::string_view mac)
{
    if (!isWellFormedMac(mac))
        return std::nullopt;
    return std::string(kFolder) + "/" + macForFileName(mac) + std::string(kSuffix);
}

std::string memoTextForFile(std::string_view typed)
{
    return withLineBreaks(typed, "\r\n");
}

std::string memoTextForDisplay(std::string_view stored)
{
    return withLineBreaks(stored, "\n");
}

MemoStore::MemoStore(WorkingDirectory directory, Prompter& prompter)
    : m_directory(std::move(directory)), m_prompter(prompter)
{
}

std::string MemoStore::read(std::string_view mac) const
{
    const std::optional<std::string> name = memoFileName(mac);
    if (!name)
        return {};
    return readWholeFile(m_directory.filePath(*name)).value_or(std::string());
}

std::optional<std::string> MemoStore::readReported(std::string_view mac) const
{
    const std::optional<std::string> name = memoFileName(mac);
    // A malformed MAC counts as "no note" rather than as an error.
    if (!name)
        return std::string();
    const std::string path = m_directory.filePath(*name);
    FileRead read = readUserFile(path);
    switch (read.status) {
    case FileReadStatus::Read:
        return std::move(read.content);
    case FileReadStatus::Missing:
        return std::string();
    case FileReadStatus::NotRegular:
        m_prompter.reportUnreadableFile(std::string(kCaption), notMemoFileText(path));
        return std::nullopt;
    case FileReadStatus::Failed:
        break;
    }
    m_prompter.reportUnreadableFile(std::string(kCaption), unreadableFileText(path, read.reason()));
    return std::nullopt;
}

std::string MemoStore::notMemoFileText(const std::string& path)
{
    return "Cannot read the memo " + path + ": it is " + fileKindText(path) + ", not a memo file; it is left alone.";
}

std::optional<std::string> MemoStore::openForEditing(std::string_view mac) const
{
    const std::optional<std::string> name = memoFileName(mac);
    if (!name)
        return std::string();
    const std::string path = m_directory.filePath(*name);
    std::string error;
    // The file is created only when the folder exists. A failed open is not reported here; the
    // status check below decides.
    if (makeFolder(error)) {
        // Creates the file when it is missing; an existing file is neither truncated nor
        // replaced.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    std::error_code code;
    const std::filesystem::file_status status = std::filesystem::status(path, code);
    // Nothing there, for example because creation failed, gives an empty note so the dialog still
    // opens; save then reports any write failure.
    if (!std::filesystem::exists(status))
        return std::string();
    // A folder or special file in the note's place is reported and refused.
    if (!std::filesystem::is_regular_file(status)) {
        report("Cannot read the memo " + path);
        return std::nullopt;
    }
    FileRead read = readUserFile(path);
    if (read.status == FileReadStatus::Read)
        return std::move(read.content);
    report("Cannot read the memo " + path + ": " + read.reason());
    return std::nullopt;
}

bool MemoStore::save(std::string_view mac, std::string_view text) const
{
    const std::optional<std::string> name = memoFileName(mac);
    if (!name) {
        report("Cannot keep a memo for a device whose MAC address reads \"" + std::string(mac) + "\"");
        return false;
    }
    const std::string path = m_directory.filePath(*name);
    std::string error;
    if (!makeFolder(error)) {
        report("Cannot write the memo " + path + ": " + error);
        return false;
    }
    // Anything other than a regular file at the path is left in place, not replaced by the atomic
    // write.
    if (isNotRegularFile(path)) {
        report("Cannot write the memo " + path + ": it is " + fileKindText(path) + ", not a memo file; it is left alone.");
        return false;
    }
    // A note that is there but cannot be read is not replaced unseen.
    if (const FileRead current = readUserFile(path); current.status == FileReadStatus::Failed) {
        m_prompter.reportUnreadableFile(std::string(kCaption), unreadableFileText(path, current.reason()));
        return false;
    }
    // Only a Failed read stops the write; a missing note is written anew.
    if (const FileWriteResult written = writeFileAtomically(path, memoTextForFile(text)); !written) {
        report("Cannot write the memo " + path + ": " + written.reason());
        return false;
    }
    return true;
}

bool MemoStore::makeFolder(std::string& error) const
{
    // makeOwnerFolder returns an empty string on success and the reason on failure.
    error = makeOwnerFolder(m_directory.filePath(kFolder));
    return error.empty();
}

void MemoStore::report(const std::string& text) const
{
    m_prompter.showMessage(std::string(kCaption), text, MessageIcon::Error);
}

}  // namespace quenda
