#pragma once

#include <string>
#include <string_view>

namespace quenda::test {

// A fresh folder under the system's temporary folder, removed with everything in it when
// the object goes away.
class TempDir final {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(std::string_view name) const;
    void write(std::string_view name, std::string_view content) const;
    std::string read(std::string_view name) const;
    bool exists(std::string_view name) const;

private:
    std::string m_path;
};

// The shipped data folder of the source tree.
std::string dataDir();
// A file of the source tree (an expected output, say), by its path from the tree's root;
// empty when it cannot be read.
std::string readSourceFile(std::string_view relativePath);

}  // namespace quenda::test
