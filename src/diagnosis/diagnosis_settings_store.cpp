#include "diagnosis/diagnosis_settings_store.h"

#include <filesystem>

#include "common/atomic_file.h"

namespace quenda {

DiagnosisSettingsStore::DiagnosisSettingsStore(const WorkingDirectory& directory, const std::string& macText)
    : m_path(directory.filePath("diagnosis") + "/" + diagnosisFileName(macText)),
      m_loopbackPath(directory.filePath("loopTestData.txt"))
{
    std::error_code ignored;
    std::filesystem::create_directories(directory.filePath("diagnosis"), ignored);
}

DiagnosisChoice DiagnosisSettingsStore::load(int port) const
{
    const auto text = readWholeFile(m_path);
    if (!text)
        return {};
    DiagnosisChoice choice = choiceForPort(*text, port);
    if (choice.equipment == Equipment::LoopBack)
        choice.data = loopbackData();
    return choice;
}

bool DiagnosisSettingsStore::save(int port, const DiagnosisChoice& choice) const
{
    std::error_code error;
    const bool exists = std::filesystem::exists(m_path, error);
    const auto text = readWholeFile(m_path);
    if (exists && !text)
        return false;  // there but unreadable: keep it rather than lose its other sections
    const std::string updated = withChoiceForPort(text.value_or(std::string()), port, choice);
    return static_cast<bool>(writeFileAtomically(m_path, updated));
}

std::vector<uint8_t> DiagnosisSettingsStore::loopbackData() const
{
    return loopbackDataFrom(readWholeFile(m_loopbackPath).value_or(std::string()));
}

}  // namespace quenda
