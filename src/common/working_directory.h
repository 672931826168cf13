#pragma once

#include <string>
#include <string_view>

namespace quenda {

// The folder the program works in: every file and folder without a path lies in it.
class WorkingDirectory final {
public:
    explicit WorkingDirectory(std::string path) : m_path(std::move(path)) {}
    // The process's current directory.
    static WorkingDirectory current();

    const std::string& path() const { return m_path; }
    std::string filePath(std::string_view name) const;
    // Makes this folder the process's current directory again (file dialogs may move it).
    bool makeCurrent() const;

private:
    std::string m_path;
};

}  // namespace quenda
