#pragma once

#include <string>

#include "settings/settings_lines.h"

namespace quenda {

// "settings.txt" in the working directory.
class SettingsFile final {
public:
    explicit SettingsFile(std::string path) : m_path(std::move(path)) {}

    const std::string& path() const { return m_path; }
    // The nine lines; all empty when the file cannot be read.
    SettingsLines read() const;
    // Rewrites line 1 as "Disable" when it reads "Enable", every other byte unchanged.
    // Returns false when the file could not be rewritten.
    bool disableTrapReceiverLine() const;

private:
    std::string m_path;
};

}  // namespace quenda
