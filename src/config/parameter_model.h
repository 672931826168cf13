#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/prompter.h"
#include "config/definition_file.h"
#include "config/definition_key.h"
#include "config/parameter_record.h"

namespace quenda {

enum class DefinitionLoad { Loaded, Refused };

// The parameter model store: one slot of rows per product and firmware version loaded in
// this run, the rows of the current slot with their access codes, value names and modified
// marks, and the class filter entries with their first rows.
class ParameterModel final {
public:
    static constexpr int kSlotCount = 100;
    static constexpr int kMaxRows = DefinitionFile::kMaxRows;

    struct RowRange {
        int first = -1;
        int last = -1;
    };

    explicit ParameterModel(Prompter& prompter);

    // Reads the definition file into the slot of the product and version. Refused when the
    // file cannot be opened or is refused (the reason is shown, naming the file), and the
    // current slot is then 0.
    DefinitionLoad load(const std::string& path, const DefinitionKey& key);
    // The same for a file's text already read; path names the file in messages.
    DefinitionLoad loadText(std::string_view text, const std::string& path, const DefinitionKey& key);

    int currentSlot() const { return m_currentSlot; }
    // Highest slot number handed out so far, -1 before the first load.
    int highestSlot() const { return m_highestSlot; }

    // Rows of the current slot.
    int rowCount() const { return static_cast<int>(rows().size()); }
    bool hasRow(int row) const { return row >= 0 && row < rowCount(); }
    // An empty record (and no names) outside the rows in use.
    const ParameterRecord& record(int row) const;
    AccessCode accessCode(int row) const;
    const ValueNames& valueNames(int row) const;
    bool isModified(int row) const;
    void setModified(int row, bool modified);
    void clearModifiedMarks();

    // First row whose identifier equals the text exactly; -1 if none.
    int findRowByIdentifier(std::string_view identifier) const;
    // Rows whose identifier agrees with the prefix in all but the prefix's last character.
    RowRange findRowRange(std::string_view prefix) const;

    // Class filter of the last successful load, "All classes" first.
    const std::vector<std::string>& classFilterEntries() const { return m_classFilterEntries; }
    int classFilterEntryCount() const { return static_cast<int>(m_classFilterEntries.size()); }
    // First row of entry index; the index after the last entry gives the number of rows;
    // 0 for any other index.
    int classFilterBoundary(int index) const;
    // The selected class filter entry of the current slot.
    int classFilterIndex() const;
    void setClassFilterIndex(int index);

private:
    struct Slot {
        std::vector<ParameterRow> rows;
        std::vector<int> boundaries;
        int classFilterIndex = 1;
    };

    const std::vector<ParameterRow>& rows() const { return m_slots[static_cast<size_t>(m_currentSlot)].rows; }
    Slot& currentSlotData() { return m_slots[static_cast<size_t>(m_currentSlot)]; }
    const Slot& currentSlotData() const { return m_slots[static_cast<size_t>(m_currentSlot)]; }
    DefinitionLoad refuse(const std::string& path, const std::string& reason);
    void resetRowTables();

    Prompter& m_prompter;
    std::vector<int> m_slotMap;
    std::array<Slot, kSlotCount> m_slots;
    int m_highestSlot = -1;
    int m_currentSlot = 0;
    std::vector<bool> m_modified;
    std::vector<std::string> m_classFilterEntries;
};

}  // namespace quenda
