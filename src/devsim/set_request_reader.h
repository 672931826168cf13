#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "devsim/parameter_table.h"

namespace quenda::devsim {

// One value a set request carries for a row of the device.
struct SetRecord {
    size_t row = 0;
    std::vector<uint8_t> value;
};

struct SetReading {
    std::vector<SetRecord> records;
    std::vector<std::string> problems;  // unknown ids, records that run past the data
};

// Reads the parameter records of a set request with the definitions of the device's rows.
// A record's value length is its row's size, but the bytes that follow depend on the type
// (see setValueByteChoices): the reader takes, record by record, the choice with which the
// rest of the data still reads as whole records of known rows. When no reading covers the
// data, it falls back to the value lengths and reports what it could not read.
SetReading readSetRecords(const ParameterTable& table, std::span<const uint8_t> data, bool highByteFirst);

}  // namespace quenda::devsim
