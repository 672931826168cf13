#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quenda {

// The devices whose address in the device table came from a location report alone, kept in
// "Registration.moved.txt" beside the device list: one line per device, "MAC ADDRESS", the
// MAC upper-cased and the last address the operator trusted for it. A report can be sent by
// anyone, so stored credentials follow the device to a reported address only after the
// operator agreed once; then the mark goes.
class MovedDeviceMarks final {
public:
    static constexpr auto kFileName = "Registration.moved.txt";

    explicit MovedDeviceMarks(std::string path) : m_path(std::move(path)) {}

    enum class ReadResult { Read, Unreadable };
    // Reads the file (a missing file: no marks). Unreadable: the file is there but cannot be
    // read; reason() tells why, and the file is never replaced.
    ReadResult read();
    const std::string& reason() const { return m_reason; }
    const std::string& path() const { return m_path; }

    // The address trusted for the device before a report moved it; nullopt when it is not
    // marked.
    std::optional<std::string> trustedAddress(std::string_view mac) const;
    // A report moved the device away from trustedAddress: marks it unless it is marked
    // already (the first trusted address stays). A report that brings it back to the
    // trusted address takes the mark away. Writes the file; false when that failed.
    bool noteReportedMove(std::string_view mac, const std::string& trustedAddress, const std::string& newAddress);
    // The operator trusts the device's present address: the mark goes. Writes the file.
    bool clear(std::string_view mac);

    // The file's text for the marks, and the marks of a text (lines out of shape are skipped).
    static std::string format(const std::map<std::string, std::string>& marks);
    static std::map<std::string, std::string> parse(std::string_view text);

private:
    bool write();

    std::string m_path;
    std::map<std::string, std::string> m_marks;
    std::string m_reason;
    bool m_unreadable = false;
};

}  // namespace quenda
