#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/working_directory.h"

namespace quenda {

class Prompter;

// "memo/" + the MAC text with every ":" replaced by "-" + "_memo.dat", the MAC's letter case
// kept; nullopt for a MAC text that is not a MAC address (such a text could name a file
// anywhere).
std::optional<std::string> memoFileName(std::string_view mac);
// The note as stored: every line break (LF, CR or CR LF) written as CR LF.
std::string memoTextForFile(std::string_view typed);
// The note as an editor shows it: CR LF and lone CR become LF.
std::string memoTextForDisplay(std::string_view stored);

// The device notes in the working directory's folder "memo", one file per device. Failures
// that would lose what the operator typed are reported through the prompter.
class MemoStore final {
public:
    static constexpr std::string_view kCaption = "Memo";

    MemoStore(WorkingDirectory directory, Prompter& prompter);

    // The note's text as stored; empty when the file is missing or cannot be read.
    std::string read(std::string_view mac) const;
    // The note's text as stored (empty when there is none); a file that is there but cannot
    // be read, or something else in its place, is reported and gives nullopt.
    std::optional<std::string> readReported(std::string_view mac) const;
    // For the Memo dialog: creates the folder and an empty file when missing (an existing
    // file is kept as it is) and returns the note. A note that exists but cannot be read is
    // reported and nullopt returned, so that a Save cannot overwrite it unseen.
    std::optional<std::string> openForEditing(std::string_view mac) const;
    // Replaces the note atomically with the text (line breaks as CR LF), creating the folder
    // when needed. false, with a message naming the file, when it cannot be written or when
    // the note there cannot be read (it is kept).
    bool save(std::string_view mac, std::string_view text) const;
    const WorkingDirectory& directory() const { return m_directory; }

private:
    static std::string notMemoFileText(const std::string& path);
    bool makeFolder(std::string& error) const;
    void report(const std::string& text) const;

    WorkingDirectory m_directory;
    Prompter& m_prompter;
};

}  // namespace quenda
