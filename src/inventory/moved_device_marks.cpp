/*
 * Holds the marks in memory and on disk: read() loads them, trustedAddress() looks one up, and
 * noteReportedMove() and clear() change the map and rewrite the whole file through write(). Every
 * path puts the MAC through macForCredentials, so stored and looked-up keys have the same form.
 */
#include "inventory/moved_device_marks.h"

#include "common/atomic_file.h"
#include "common/mac_text.h"
#include "inventory/mac_keyed_lines.h"

namespace quenda {

std::map<std::string, std::string> MovedDeviceMarks::parse(std::string_view text)
{
    // Every value is accepted, even one followed by more tokens; only lines without a well-formed
    // MAC and a value are dropped.
    return parseMacKeyedLines(text, [](std::string_view, bool) { return true; });
}

std::string MovedDeviceMarks::format(const std::map<std::string, std::string>& marks)
{
    return formatMacKeyedLines(marks);
}

MovedDeviceMarks::ReadResult MovedDeviceMarks::read()
{
    m_marks.clear();
    m_reason.clear();
    const FileRead file = readUserFile(m_path);
    // A status other than Read, Failed or NotRegular leaves the marks empty without blocking later
    // writes.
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
        if (trustedAddress == newAddress || m_marks.size() >= kMostMacKeyedLines)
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
    // A file found unreadable is never replaced; each change then returns false.
    if (m_unreadable)
        return false;
    return static_cast<bool>(writeFileAtomically(m_path, format(m_marks)));
}

}  // namespace quenda
