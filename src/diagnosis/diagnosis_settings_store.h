#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/working_directory.h"
#include "diagnosis/diagnosis_choice.h"

namespace quenda {

class Prompter;

// The diagnosis files of one device in the working folder: its settings file
// "diagnosis/diagnosis_<MAC>.txt" (the folder is made when the store is created) and the
// shared loopback data file "loopTestData.txt". A settings file that cannot be read gives
// None and is never replaced; one that cannot be written is left as it was. Either is told
// through the prompter when one is given. A device whose MAC text is not a MAC address has
// no settings file.
class DiagnosisSettingsStore final {
public:
    DiagnosisSettingsStore(const WorkingDirectory& directory, const std::string& macText,
                           Prompter* prompter = nullptr);

    const std::string& path() const { return m_path; }
    // The port's saved choice; LoopBack comes with the loopback data file's bytes.
    DiagnosisChoice load(int port) const;
    // Replaces or appends the port's section; false when the file could not be written.
    bool save(int port, const DiagnosisChoice& choice) const;
    // The loopback data file's bytes to send (empty when it is missing or empty).
    std::vector<uint8_t> loopbackData() const;

private:
    // The file's text (empty when missing); nullopt when it is there but cannot be read.
    std::optional<std::string> readSettings() const;

    std::string m_path;
    std::string m_loopbackPath;
    Prompter* m_prompter = nullptr;
};

}  // namespace quenda
