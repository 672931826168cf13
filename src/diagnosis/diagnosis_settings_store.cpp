/*
 * Ties one device's settings file and the shared loopback data file to file reads and writes. Both
 * load and save go through readSettings first. It turns a missing file, or a store without a path,
 * into empty text, and a file that is there but unreadable into nullopt after telling the
 * prompter. load then parses the text with choiceForPort. save splices it with withChoiceForPort
 * and writes the whole file atomically, and it never writes when the current file could not be
 * read.
 */
#include "diagnosis/diagnosis_settings_store.h"

#include "common/atomic_file.h"
#include "common/mac_text.h"
#include "common/prompter.h"

namespace quenda {

namespace {
constexpr auto kFolder = "diagnosis";
constexpr auto kCaption = "Diagnosis";
}  // namespace

DiagnosisSettingsStore::DiagnosisSettingsStore(const WorkingDirectory& directory, const std::string& macText,
                                               Prompter* prompter)
    : m_loopbackPath(directory.filePath("loopTestData.txt")), m_prompter(prompter)
{
    // Only a MAC names a file: any other text could name one outside the folder.
    if (!isWellFormedMac(macText))
        return;
    // When the MAC check fails m_path stays empty, so load gives None and save returns false
    // without writing.
    m_path = directory.filePath(kFolder) + "/" + diagnosisFileName(macText);
    makeOwnerFolder(directory.filePath(kFolder));
}

std::optional<std::string> DiagnosisSettingsStore::readSettings() const
{
    // Empty text makes choiceForPort give None.
    if (m_path.empty())
        return std::string();
    FileRead read = readUserFile(m_path);
    if (read.status == FileReadStatus::Read)
        return std::move(read.content);
    if (read.status == FileReadStatus::Missing)
        return std::string();
    if (m_prompter)
        m_prompter->reportUnreadableFile(kCaption, read.status == FileReadStatus::NotRegular
                                                       ? m_path + " is " + fileKindText(m_path) +
                                                             ", not a diagnosis settings file; it is left alone."
                                                       : unreadableFileText(m_path, read.reason()));
    return std::nullopt;
}

DiagnosisChoice DiagnosisSettingsStore::load(int port) const
{
    const auto text = readSettings();
    if (!text)
        return {};
    DiagnosisChoice choice = choiceForPort(*text, port);
    // The bytes come from the shared loopback file, because the settings file keeps no data line
    // for LoopBack.
    if (choice.equipment == Equipment::LoopBack)
        choice.data = loopbackData();
    return choice;
}

bool DiagnosisSettingsStore::save(int port, const DiagnosisChoice& choice) const
{
    if (m_path.empty())
        return false;
    // There but unreadable: kept rather than losing its other sections.
    const auto text = readSettings();
    if (!text)
        return false;
    const std::string updated = withChoiceForPort(*text, port, choice);
    const FileWriteResult written = writeFileAtomically(m_path, updated);
    // The file on disk is left as it was; only the prompter, if given, is told.
    if (!written && m_prompter)
        m_prompter->showFailure(kCaption, "Cannot save the diagnosis settings.", MessageIcon::Error,
                                m_path + ": " + written.reason());
    return static_cast<bool>(written);
}

std::vector<uint8_t> DiagnosisSettingsStore::loopbackData() const
{
    // A file that readWholeFile cannot return counts as empty, so LoopBack then has nothing to
    // send and its data stage fails.
    return loopbackDataFrom(readWholeFile(m_loopbackPath).value_or(std::string()));
}

}  // namespace quenda
