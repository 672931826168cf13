#pragma once

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

namespace quenda {

// Default: a new file is readable and writable by its owner only (0600, whatever the umask);
// a replaced file keeps its permissions.
// OwnerOnly: the file is readable and writable by its owner only (0600), new or replaced.
enum class FileAccess { Default, OwnerOnly };

// How a file write ended: 0 when the file was written, else the OS error of the step that
// failed, so that the reason can be told to the user.
class FileWriteResult {
public:
    // errno value of a file that is not regular (a folder, FIFO or device in its place).
    static constexpr int kNotRegular = -1;

    FileWriteResult() = default;
    static FileWriteResult failed(int error) { return FileWriteResult(error == 0 ? EIO : error); }

    explicit operator bool() const { return m_error == 0; }
    int error() const { return m_error; }
    // The OS's text for the error ("No space left on device"); empty after success.
    std::string reason() const;

private:
    explicit FileWriteResult(int error) : m_error(error) {}
    int m_error = 0;
};

// Replaces the file at path with content: writes a uniquely named temporary beside it
// (created exclusively, never through a symbolic link, named with the writer's process id),
// flushes it to disk, then renames it over the old file, so a crash leaves either the old or
// the new file whole. Temporaries of the same file left by a writer that no longer runs are
// removed first. A folder, FIFO or device at path is left alone and the write fails.
FileWriteResult writeFileAtomically(const std::string& path, std::string_view content,
                                    FileAccess access = FileAccess::Default);

// Appends content to the file at path, creating it (0600) when missing; never
// through a symbolic link, and never into a folder, FIFO or device.
FileWriteResult appendToFile(const std::string& path, std::string_view content);

enum class FileReadStatus { Read, Missing, NotRegular, Failed };

struct FileRead {
    FileReadStatus status = FileReadStatus::Missing;
    std::string content;
    int error = 0;  // the OS error when the status is Failed

    // The OS's text for a failed read ("Permission denied"); empty otherwise.
    std::string reason() const;
};

// Reads a user file whole without ever blocking on it: a folder, FIFO or device in its place
// is reported as NotRegular and not read.
FileRead readUserFile(const std::string& path);

// The whole file as bytes; nullopt when it is missing, unreadable or not a regular file.
std::optional<std::string> readWholeFile(const std::string& path);

// True when something other than a regular file (or a link to one) is at path.
bool isNotRegularFile(const std::string& path);

// The message for a user file that is a folder, FIFO or device.
std::string notRegularFileText(std::string_view fileName);

// What is at path: "a file", "a folder", "a FIFO", "a device", "a socket"; "not a regular
// file" for anything else.
std::string fileKindText(const std::string& path);

// The message for a user file that exists but cannot be read: it names the file and the
// reason, and says that the file is kept as it is.
std::string unreadableFileText(std::string_view path, std::string_view reason);

// Creates the folder (and missing parents) readable by its owner only (0700, whatever the
// umask); an existing folder is left as it is. Empty on success, else the reason.
std::string makeOwnerFolder(const std::string& path);

}  // namespace quenda
