/*
 * Creates a uniquely named folder with mkdtemp and resolves names inside it. Writes and reads
 * whole files in binary mode, and removes the folder tree on destruction.
 */
#include "support/temp_dir.h"

#include <iterator>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quenda::test {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quenda-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so pattern holds the created path afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, error);
}

std::string TempDir::file(std::string_view name) const
{
    return (std::filesystem::path(m_path) / name).string();
}

void TempDir::write(std::string_view name, std::string_view content) const
{
    const std::filesystem::path target = file(name);
    // A name with subfolders, such as "a/b.txt", gets its folders created first.
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string TempDir::read(std::string_view name) const
{
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool TempDir::exists(std::string_view name) const
{
    return std::filesystem::exists(file(name));
}

std::string dataDir()
{
    const char* dir = std::getenv("QUENDA_DATA_DIR");
    return dir ? dir : "data";
}

std::string readSourceFile(std::string_view relativePath)
{
    // The tree's root is the data folder's parent: QUENDA_DATA_DIR=/src/q/data gives /src/q/ plus
    // the path. With the default "data" the parent is empty, so the path is taken from the working
    // folder.
    const std::filesystem::path path = std::filesystem::path(dataDir()).parent_path() / relativePath;
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace quenda::test
