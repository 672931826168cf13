#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "config/definition_file.h"

namespace quenda::devsim {

// One parameter of a device's table: its id as the wire carries it, and where its value
// lies in the device's value bytes.
struct TableRow {
    std::vector<uint8_t> id;  // dot-separated components, one byte each
    ParameterRow definition;
    size_t offset = 0;
    size_t size = 0;
    int instance = 1;         // the class instance (port number for port rows)
};

// The parameters of one product and firmware version, as a device of that kind holds them:
// every row of its definition file with the class instances laid out, in definition order.
// Shared by every device of that kind.
class ParameterTable final {
public:
    static constexpr size_t kMaxValueSize = 1024;

    // The table of a parsed definition file; nullopt with the reason for rows the device
    // cannot hold (an id that is not dotted numbers 0..255, a size outside 0..1024).
    static std::optional<ParameterTable> fromDefinition(const DefinitionFile& file, std::string productName,
                                                        std::string& problem);

    const std::vector<TableRow>& rows() const { return m_rows; }
    size_t valueBytes() const { return m_valueBytes; }
    const std::string& productName() const { return m_productName; }

    // The row with exactly this id.
    std::optional<size_t> find(std::span<const uint8_t> id) const;
    // The rows of a table id (one whose last component is 0): every row whose id starts
    // with the other components, in definition order. The id "0" names every row.
    std::vector<size_t> tableRows(std::span<const uint8_t> id) const;
    // The first row with this label (blanks as the definition loader gives them) in the
    // class instance, or in any instance when instance is 0.
    std::optional<size_t> findByLabel(std::string_view label, int instance = 0) const;
    // Instances of the class that holds the serial port rows ("Host Mode"); 0 when none.
    int portCount() const;

    static bool isTableId(std::span<const uint8_t> id) { return !id.empty() && id.back() == 0; }
    static std::string idText(std::span<const uint8_t> id);

private:
    std::vector<TableRow> m_rows;
    std::map<std::vector<uint8_t>, size_t> m_byId;
    size_t m_valueBytes = 0;
    std::string m_productName;
};

}  // namespace quenda::devsim
