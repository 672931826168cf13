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

}  // namespace quenda::test
