#include "common/text_store_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenda {

std::optional<std::string> TextStoreFile::openForUpdate() const
{
    FileRead read = readForUpdate();
    if (read.status != FileReadStatus::Read)
        return std::nullopt;
    return std::move(read.content);
}

FileRead TextStoreFile::readForUpdate() const
{
    FileRead read = readUserFile(m_path);
    if (read.status != FileReadStatus::Missing)
        return read;
    // Exclusive and not through a link: only a file that is really missing is created. The
    // mode is set with fchmod, so the umask cannot widen it.
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST)
        return {FileReadStatus::Failed, {}, errno};
    if (fd >= 0) {
        if (m_access == FileAccess::Default)
            ::fchmod(fd, 0600);
        ::close(fd);
    }
    return readUserFile(m_path);
}

FileWriteResult TextStoreFile::rewrite(std::string_view content) const
{
    return writeFileAtomically(m_path, content, m_access);
}

}  // namespace quenda
