/*
 * Connects the configuration list to ".CNF" files. Save collects every shown row and writes the
 * file atomically. Load and Compare share the same gate: a selected device, a readable file, a
 * header matching the device's product id and firmware, and a certain pairing of saved rows to
 * shown rows. Each failure shows exactly one message through the prompter. Load then changes cells
 * in the list model, while Compare returns differences or marks them in the list.
 */
#include "config/configuration_file_operations.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/atomic_file.h"
#include "config/configuration_file.h"
#include "config/configuration_list_model.h"

namespace quenda {

ConfigurationFileOperations::ConfigurationFileOperations(ConfigurationListModel& list, Prompter& prompter)
    : m_list(list), m_prompter(prompter)
{
}

bool ConfigurationFileOperations::hasDevice(const DeviceRow* device)
{
    if (device)
        return true;
    showError(kNoSelectedDevice);
    return false;
}

void ConfigurationFileOperations::showError(std::string_view text)
{
    m_prompter.showMessage(std::string(kErrorCaption), std::string(text), MessageIcon::Error);
}

std::optional<std::string> ConfigurationFileOperations::savedText(const DeviceRow* device, int deviceIndex)
{
    if (!hasDevice(device))
        return std::nullopt;
    std::vector<SavedRow> rows;
    rows.reserve(static_cast<size_t>(m_list.displayRowCount()));
    // Every shown row is passed. The writer stops at the first empty parameter cell, which is the
    // first hidden row or the detail row, since both have no label.
    for (int row = 0; row < m_list.displayRowCount(); ++row) {
        const QString parameter = m_list.data(m_list.index(row, ConfigurationListModel::ColParameter)).toString();
        rows.push_back({m_list.valueText(row), parameter.toStdString(), m_list.identifier(row)});
    }
    return writeSavedConfiguration(deviceIndex, device->field(ColProductId), device->field(ColFirmware), rows);
}

bool ConfigurationFileOperations::checkSameModel(const DeviceRow& device, std::string_view productId,
                                                 std::string_view version)
{
    // Both fields must match exactly. The reader keeps at most kSavedHeaderTokenLength characters
    // of each.
    if (productId == device.field(ColProductId) && version == device.field(ColFirmware))
        return true;
    showError(kMismatch);
    return false;
}

std::optional<ConfigurationFileOperations::PairedConfiguration>
ConfigurationFileOperations::pairedConfigurationFor(const DeviceRow& device, std::string_view text)
{
    auto saved = readSavedConfiguration(text);
    // A header that cannot be read names no product at all: refused like a wrong one.
    if (!saved) {
        showError(kMismatch);
        return std::nullopt;
    }
    if (!checkSameModel(device, saved->productId, saved->version))
        return std::nullopt;
    // Pairing uses the keys of the rows shown and the keys of every view a file may have been
    // saved from.
    RowPairing pairing = pairSavedRows(*saved, m_list.shownKeys(), m_list.savedViewKeys());
    if (!pairing.ok()) {
        showError(std::string(kUnpairedRows) + pairing.problem + ".");
        return std::nullopt;
    }
    return PairedConfiguration{std::move(*saved), std::move(pairing)};
}

bool ConfigurationFileOperations::applySavedText(const DeviceRow* device, std::string_view text, LoadScope scope)
{
    if (!hasDevice(device))
        return false;
    const auto paired = pairedConfigurationFor(*device, text);
    if (!paired)
        return false;
    // Pairs are applied in order, so when a row appears twice the later saved value is the one
    // left in the cell.
    for (const RowPairing::Pair& pair : paired->pairing.pairs)
        applyValue(pair.displayRow, paired->saved.values[pair.value], scope);
    return true;
}

void ConfigurationFileOperations::applyValue(int row, const SavedValue& saved, LoadScope scope)
{
    // Rows outside the list are skipped silently.
    if (row < 0 || row >= m_list.displayRowCount())
        return;
    if (scope == LoadScope::KeepUnitIdentity && m_list.isUnitIdentityRow(row))
        return;
    if (saved.none) {
        m_list.setValueByDisplayRow(row, QString());
        return;
    }
    // A value cut at the reading limit is not the one saved: applying it would mark the row
    // and Set would send the cut text to the device.
    if (saved.cut || m_list.accessCode(row) != AccessCode::ReadWrite)
        return;
    const QString text = QString::fromStdString(saved.value);
    // The mark is set before the value changes, so a value equal to the current one leaves the row
    // unmarked.
    if (text != m_list.value(row))
        m_list.markModified(row);
    m_list.setValueByDisplayRow(row, text);
}

bool ConfigurationFileOperations::saveConfiguration(const DeviceRow* device, int deviceIndex, const std::string& path)
{
    const auto text = savedText(device, deviceIndex);
    if (!text)
        return false;
    // The file holds the device's user name and password.
    if (const FileWriteResult written = writeFileAtomically(path, *text, FileAccess::OwnerOnly); !written) {
        m_prompter.showFailure("", std::string(kFileOpenError), MessageIcon::None, path + ": " + written.reason());
        return false;
    }
    return true;
}

void ConfigurationFileOperations::reportUnreadable(Prompter& prompter, const std::string& path)
{
    std::string reason = "cannot be read";
    // The file is opened only to get the system's reason through errno. If it opens, the generic
    // reason is kept.
    if (std::FILE* file = std::fopen(path.c_str(), "r")) {
        std::fclose(file);
    } else {
        reason = std::strerror(errno);
    }
    prompter.showFailure("", std::string(kFileOpenError), MessageIcon::None, path + ": " + reason);
}

bool ConfigurationFileOperations::loadConfiguration(const DeviceRow* device, const std::string& path, LoadScope scope)
{
    const auto text = readWholeFile(path);
    if (!text) {
        reportUnreadable(m_prompter, path);
        return false;
    }
    return applySavedText(device, *text, scope);
}

std::optional<std::vector<ValueDifference>> ConfigurationFileOperations::compareWithFile(const DeviceRow* device,
                                                                                          const std::string& path)
{
    // The device check comes first, so with no device the file is never read.
    if (!hasDevice(device))
        return std::nullopt;
    const auto text = readWholeFile(path);
    if (!text) {
        reportUnreadable(m_prompter, path);
        return std::nullopt;
    }
    const auto paired = pairedConfigurationFor(*device, *text);
    if (!paired)
        return std::nullopt;
    return compareWithSaved(m_list.comparedRows(), paired->saved, paired->pairing);
}

std::optional<size_t> ConfigurationFileOperations::markDifferencesFromFile(const DeviceRow* device,
                                                                          const std::string& path)
{
    const auto differences = compareWithFile(device, path);
    if (!differences)
        return std::nullopt;
    // Earlier marks are replaced, not added to. The count is the number of differences, and every
    // one of them lies on a shown row.
    m_list.markDifferences(*differences);
    return differences->size();
}

}  // namespace quenda
