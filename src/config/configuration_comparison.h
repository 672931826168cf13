#pragma once

#include <span>
#include <string>
#include <vector>

#include "config/configuration_file.h"
#include "config/configuration_pairing.h"
#include "config/parameter_record.h"

namespace quenda {

// One row of a configuration list as two configurations are compared: the row's identifier,
// its "parameter" cell and its value as shown.
struct ComparedRow {
    std::string identifier;
    std::string parameter;
    std::string value;
    // The row takes part: see isComparedParameter().
    bool compared = false;
};

// A row whose value differs between the left and the right configuration.
struct ValueDifference {
    int row = 0;  // display row
    std::string identifier;
    std::string parameter;
    std::string left;
    std::string right;

    bool operator==(const ValueDifference&) const = default;
};

// The rows a configuration carries from one unit to another: the settable ones (what Load
// writes), except the unit's own device name and IP address, which tell two units apart
// rather than configure them. Read-only rows (model, firmware, MAC address, serial number,
// up time) describe the unit and are left out too.
bool isComparedParameter(const ParameterRecord& record, AccessCode access);

// The unit's own device name and IP address rows.
bool isUnitIdentity(const ParameterRecord& record);

// Rows of two configurations of the same product and firmware version (so the same rows in
// the same order) whose values differ, in row order.
std::vector<ValueDifference> compareConfigurations(std::span<const ComparedRow> left,
                                                   std::span<const ComparedRow> right);

// Rows whose value differs from a saved configuration of the same product and firmware. A
// value is compared as the file keeps it (blanks as "_", at most kSavedValueLength characters),
// so a row saved and compared unchanged never differs; rows the file does not hold are not
// compared. The pairing (see pairSavedRows()) says which saved value belongs to which row.
std::vector<ValueDifference> compareWithSaved(std::span<const ComparedRow> rows, const SavedConfiguration& saved,
                                              const RowPairing& pairing);

}  // namespace quenda
