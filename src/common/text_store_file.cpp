#include "common/text_store_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace quenda {

std::optional<std::string> TextStoreFile::openForUpdate() const
{
    const FileRead read = readUserFile(m_path);
    if (read.status == FileReadStatus::Read)
        return read.content;
    if (read.status != FileReadStatus::Missing)
        return std::nullopt;
    const mode_t mode = m_access == FileAccess::OwnerOnly ? 0600 : 0644;
    // Exclusive and not through a link: only a file that is really missing is created.
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST)
        return std::nullopt;
    if (fd >= 0)
        ::close(fd);
    return readWholeFile(m_path);
}

FileWriteResult TextStoreFile::rewrite(std::string_view content) const
{
    return writeFileAtomically(m_path, content, m_access);
}

}  // namespace quenda
