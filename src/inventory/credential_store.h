#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_store_file.h"
#include "inventory/credential_file.h"

namespace quenda {

class Prompter;

// The credentials that worked for each device, kept in "pwd.ini" keyed by the upper-case MAC.
// Load before each piece of work and save when something changed; a load reads the file
// again only when it changed since this store last read or wrote it. Entries
// 0 to count-1 are valid; the current position is where the next put or get lands, and the
// position equal to the count is the place of an entry about to be appended.
class CredentialStore final {
public:
    static constexpr auto kFileName = "pwd.ini";
    static constexpr auto kWriteFailedCaption = "Error";
    static constexpr auto kWriteFailedText = "Fail to write pwd.ini! The passwords are not saved.";

    // The file holds passwords in clear, so it is created readable by its owner only.
    CredentialStore(std::string path, Prompter& prompter);

    // Reads the file; a missing file is an empty store (the first save creates it). Count and
    // position end at the number of entries read. False when the file can be neither read nor created; a file that is
    // there but cannot be read is reported (naming it and the reason) and never replaced.
    bool load();
    // Rewrites the file from entries 0 to count-1 (incomplete entries are reported and left
    // out; the rest are written). A file that could not be read is never overwritten, and a
    // failed write is reported.
    bool save();
    // Empties the file.
    bool clearFile();

    // Index of the first entry whose MAC equals the text exactly, or -1.
    int find(std::string_view mac) const;
    // Index 0 is always accepted; an index beyond the count, or beyond the store's capacity,
    // is refused with a message.
    bool setPosition(int index);
    // Stores the texts at the index (-1: the current position); the count does not change.
    bool put(std::string mac, std::string user, std::string password, int index = -1);
    // The texts at the index (-1: the current position); nullopt outside the count.
    std::optional<CredentialEntry> get(int index = -1);
    // Removes the entry at the index (-1: the current position); later entries move down.
    bool remove(int index = -1);
    // Adds an entry after the last one and saves the store.
    bool append(std::string mac, std::string user, std::string password);

    int count() const { return m_count; }
    int position() const { return m_position; }
    const std::string& path() const { return m_file.path(); }

private:
    struct FileStamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;
        bool operator==(const FileStamp&) const = default;
    };
    std::optional<FileStamp> currentStamp() const;
    void takeContents(const CredentialFileContents& contents);
    void ensureSlot(int index);
    bool rewriteFile(std::string_view text);

    TextStoreFile m_file;
    Prompter& m_prompter;
    std::vector<CredentialEntry> m_entries;  // may hold one uncounted entry at the count
    std::string m_unreadText;
    bool m_readable = true;
    bool m_unreadableReported = false;
    std::optional<FileStamp> m_stamp;  // of the file as last read or written
    CredentialFileContents m_loaded;   // what that read or write held
    int m_count = 0;
    int m_position = 0;
};

}  // namespace quenda
