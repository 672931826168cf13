#include "common/text_store_file.h"

#include <fcntl.h>
#include <unistd.h>

namespace quenda {

std::optional<std::string> TextStoreFile::openForUpdate() const
{
    if (auto content = readWholeFile(m_path))
        return content;
    const mode_t mode = m_access == FileAccess::OwnerOnly ? 0600 : 0644;
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, mode);
    if (fd < 0)
        return std::nullopt;
    ::close(fd);
    return readWholeFile(m_path);
}

bool TextStoreFile::rewrite(std::string_view content) const
{
    return writeFileAtomically(m_path, content, m_access);
}

}  // namespace quenda
