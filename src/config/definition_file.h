#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/parameter_record.h"

namespace quenda {

// A parameter definition file (".dcf") read into rows with every class instance laid out,
// the class filter entries and the first row of each entry.
struct DefinitionFile {
    struct ClassLine {
        int instances = 0;
        int start = 0;
        int end = -1;  // -1: class not in use
    };

    static constexpr int kClassCount = 10;
    static constexpr int kMaxRows = 700;
    static constexpr int kMaxNamedValues = 20;
    static constexpr size_t kMaxTokenLength = 199;
    static constexpr std::string_view kAllClasses = "All classes";

    std::vector<ClassLine> classes;
    std::vector<ParameterRow> rows;
    // "All classes" first, then one entry per class path prefix, in row order.
    std::vector<std::string> classFilterEntries;
    // Entry i's first row; one more element holds the total number of rows.
    std::vector<int> classFilterBoundaries;

    // Reads the text of a definition file. A file that holds more than the model can keep
    // (rows, classes, defined values or enumeration entries) gives the reason as error.
    static DefinitionFile parse(std::string_view text);
    std::optional<std::string> error;
};

}  // namespace quenda
