#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/atomic_file.h"

namespace quenda {

// A text file that a store (credentials, product catalogue) reads whole and rewrites whole.
// Opening for update creates the file empty when it does not exist; rewriting replaces it
// atomically.
class TextStoreFile final {
public:
    explicit TextStoreFile(std::string path, FileAccess access = FileAccess::Default)
        : m_path(std::move(path)), m_access(access)
    {
    }

    const std::string& path() const { return m_path; }

    // The file's text, after creating it empty when missing; nullopt when it can be neither
    // read nor created.
    std::optional<std::string> openForUpdate() const;
    // The same, with the reason when it fails (Failed or NotRegular).
    FileRead readForUpdate() const;
    // Replaces the file's contents (an empty text truncates it).
    FileWriteResult rewrite(std::string_view content) const;

private:
    std::string m_path;
    FileAccess m_access;
};

}  // namespace quenda
