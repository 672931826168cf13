#include "inventory/moved_device_marks.h"

#include "common/atomic_file.h"
#include "common/mac_text.h"
#include "common/token_reader.h"

namespace quenda {

namespace {
// More marks than devices the table can hold never come from this program.
constexpr size_t kMostMarks = 4096;
constexpr size_t kLongestToken = 64;
}  // namespace

std::map<std::string, std::string> MovedDeviceMarks::parse(std::string_view text)
{
    std::map<std::string, std::string> marks;
    size_t start = 0;
    while (start < text.size() && marks.size() < kMostMarks) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        TokenReader reader(text.substr(start, end - start));
        const auto mac = reader.nextToken(kLongestToken);
        const auto address = reader.nextToken(kLongestToken);
        if (mac && address && isWellFormedMac(*mac))
            marks[macForCredentials(*mac)] = *address;
        start = end + 1;
    }
    return marks;
}

std::string MovedDeviceMarks::format(const std::map<std::string, std::string>& marks)
{
    std::string text;
    for (const auto& [mac, address] : marks)
        text += mac + ' ' + address + '\n';
    return text;
}

MovedDeviceMarks::ReadResult MovedDeviceMarks::read()
{
    m_marks.clear();
    m_reason.clear();
    const FileRead file = readUserFile(m_path);
    m_unreadable = file.status == FileReadStatus::Failed || file.status == FileReadStatus::NotRegular;
    if (m_unreadable) {
        m_reason = file.status == FileReadStatus::NotRegular ? fileKindText(m_path) + " is in its place" : file.reason();
        return ReadResult::Unreadable;
    }
    if (file.status == FileReadStatus::Read)
        m_marks = parse(file.content);
    return ReadResult::Read;
}

std::optional<std::string> MovedDeviceMarks::trustedAddress(std::string_view mac) const
{
    const auto found = m_marks.find(macForCredentials(mac));
    return found == m_marks.end() ? std::nullopt : std::optional(found->second);
}

bool MovedDeviceMarks::noteReportedMove(std::string_view mac, const std::string& trustedAddress,
                                        const std::string& newAddress)
{
    if (!isWellFormedMac(mac))
        return false;
    const std::string key = macForCredentials(mac);
    const auto found = m_marks.find(key);
    if (found == m_marks.end()) {
        if (trustedAddress == newAddress || m_marks.size() >= kMostMarks)
            return true;
        m_marks.emplace(key, trustedAddress);
    } else if (found->second == newAddress) {
        m_marks.erase(found);
    } else {
        return true;
    }
    return write();
}

bool MovedDeviceMarks::clear(std::string_view mac)
{
    if (m_marks.erase(macForCredentials(mac)) == 0)
        return true;
    return write();
}

bool MovedDeviceMarks::write()
{
    if (m_unreadable)
        return false;
    return static_cast<bool>(writeFileAtomically(m_path, format(m_marks)));
}

}  // namespace quenda
