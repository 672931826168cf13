/*
 * Keeps the rows of each loaded definition file in its own slot. m_slotMap maps a DefinitionKey
 * index to a slot number handed out in load order, and every row query reads the current slot. A
 * refused load makes slot 0 current, which is the slot of the first key loaded. Modified marks and
 * class filter entries are single tables shared by all slots, reset or replaced on each successful
 * load.
 */
#include "config/parameter_model.h"

#include "common/atomic_file.h"

namespace quenda {

namespace {

// A static empty record, so out-of-range lookups still return a valid reference.
const ParameterRecord& emptyRecord()
{
    static const ParameterRecord record;
    return record;
}

const ValueNames& noNames()
{
    static const ValueNames names;
    return names;
}

}  // namespace

// -1 in m_slotMap marks a key with no slot yet; every modified mark starts false.
ParameterModel::ParameterModel(Prompter& prompter)
    : m_prompter(prompter), m_slotMap(DefinitionKey::kKeyCount, -1), m_modified(kMaxRows, false)
{
}

DefinitionLoad ParameterModel::load(const std::string& path, const DefinitionKey& key)
{
    // A file that cannot be read also makes slot 0 current before the message.
    const auto text = readWholeFile(path);
    if (!text) {
        m_currentSlot = 0;
        m_prompter.showMessage("Error", "Can't find configuration file! \n" + path, MessageIcon::Error);
        return DefinitionLoad::Refused;
    }
    return loadText(*text, path, key);
}

DefinitionLoad ParameterModel::loadText(std::string_view text, const std::string& path, const DefinitionKey& key)
{
    const auto keyIndex = key.index();
    // A key with no index is refused before any slot is taken.
    if (!keyIndex)
        return refuse(path, "The product id or firmware version is out of range.");
    const auto mapIndex = static_cast<size_t>(*keyIndex);
    // Only a new key is limited: with highest slot 98 it gets slot 99, and at 99 it is refused;
    // keys already mapped always reload.
    if (m_slotMap[mapIndex] == -1 && m_highestSlot + 1 >= kSlotCount)
        return refuse(path, "More than 100 product and firmware versions were loaded in this run.");

    // The text is parsed before a slot is handed out, so a refused file uses up no slot.
    DefinitionFile file = DefinitionFile::parse(text);
    if (file.error)
        return refuse(path, "The file holds " + *file.error + ".");

    if (m_slotMap[mapIndex] == -1)
        m_slotMap[mapIndex] = ++m_highestSlot;
    m_currentSlot = m_slotMap[mapIndex];
    // Resetting happens after the slot is chosen but before filling it, so only the current slot
    // gets boundaries again.
    resetRowTables();
    Slot& slot = currentSlotData();
    slot.rows = std::move(file.rows);
    slot.boundaries = std::move(file.classFilterBoundaries);
    // The class filter entries are replaced for all slots, not kept per slot.
    m_classFilterEntries = std::move(file.classFilterEntries);
    return DefinitionLoad::Loaded;
}

DefinitionLoad ParameterModel::refuse(const std::string& path, const std::string& reason)
{
    m_currentSlot = 0;
    m_prompter.showMessage("Error", "Can't load configuration file! \n" + path + "\n" + reason, MessageIcon::Error);
    return DefinitionLoad::Refused;
}

// Every slot loses its boundaries and goes back to class filter index 1, not only the current one.
void ParameterModel::resetRowTables()
{
    clearModifiedMarks();
    for (Slot& slot : m_slots) {
        slot.boundaries.clear();
        slot.classFilterIndex = 1;
    }
}

const ParameterRecord& ParameterModel::record(int row) const
{
    return hasRow(row) ? rows()[static_cast<size_t>(row)].record : emptyRecord();
}

AccessCode ParameterModel::accessCode(int row) const
{
    return hasRow(row) ? rows()[static_cast<size_t>(row)].access : AccessCode::Other;
}

const ValueNames& ParameterModel::valueNames(int row) const
{
    return hasRow(row) ? rows()[static_cast<size_t>(row)].names : noNames();
}

bool ParameterModel::isModified(int row) const
{
    // Checked against kMaxRows, not rowCount, so marks exist for rows the current slot does not
    // have.
    return row >= 0 && row < kMaxRows && m_modified[static_cast<size_t>(row)];
}

void ParameterModel::setModified(int row, bool modified)
{
    if (row >= 0 && row < kMaxRows)
        m_modified[static_cast<size_t>(row)] = modified;
}

void ParameterModel::clearModifiedMarks()
{
    m_modified.assign(kMaxRows, false);
}

int ParameterModel::findRowByIdentifier(std::string_view identifier) const
{
    // The search stops at the first empty identifier, so rows after it are never matched.
    for (int row = 0; row < rowCount(); ++row) {
        const std::string& candidate = rows()[static_cast<size_t>(row)].record.identifier;
        if (candidate.empty())
            break;
        if (candidate == identifier)
            return row;
    }
    return -1;
}

ParameterModel::RowRange ParameterModel::findRowRange(std::string_view prefix) const
{
    RowRange range;
    // The prefix's last character is dropped: "abc*" compares "abc"; an empty prefix compares
    // nothing and so matches every non-empty identifier.
    const std::string_view compared = prefix.empty() ? prefix : prefix.substr(0, prefix.size() - 1);
    for (int row = 0; row < rowCount(); ++row) {
        const std::string& identifier = rows()[static_cast<size_t>(row)].record.identifier;
        // Unlike findRowByIdentifier, an empty identifier is skipped here and the search goes on.
        if (identifier.empty() || identifier.compare(0, compared.size(), compared) != 0)
            continue;
        // With a single match, last stays -1.
        if (range.first == -1)
            range.first = row;
        else
            range.last = row;
    }
    return range;
}

int ParameterModel::classFilterBoundary(int index) const
{
    const std::vector<int>& boundaries = currentSlotData().boundaries;
    // An index past the boundaries, or negative, gives 0.
    if (index < 0 || static_cast<size_t>(index) >= boundaries.size())
        return 0;
    return boundaries[static_cast<size_t>(index)];
}

int ParameterModel::classFilterIndex() const
{
    return currentSlotData().classFilterIndex;
}

void ParameterModel::setClassFilterIndex(int index)
{
    currentSlotData().classFilterIndex = index;
}

}  // namespace quenda
