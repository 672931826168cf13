#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quenda {

// One parameter as a definition file describes it.
struct ParameterRecord {
    std::string identifier;  // dotted decimal numbers, each 0..255
    std::string classPath;   // first component names the class
    std::string label;
    std::string typeName;
    std::string access;      // "R/W", "R/O", "HIDDEN" or other
    int32_t size = 0;        // width of the value on the wire in bytes
    std::string unit;

    bool operator==(const ParameterRecord&) const = default;
};

// A number with the name shown in its place.
struct NamedValue {
    int32_t number = 0;
    std::string name;

    bool operator==(const NamedValue&) const = default;
};

// The names a row gives to particular numbers (numeric types) and to its choices ("FLAG").
struct ValueNames {
    std::vector<NamedValue> defined;
    std::vector<NamedValue> enumeration;
};

enum class AccessCode : int { Other = 0, ReadWrite = 1, ReadOnly = 2, Hidden = 3 };

AccessCode accessCodeForText(std::string_view access);

// A parameter row of the model: the record and what the row tables keep beside it.
struct ParameterRow {
    ParameterRecord record;
    AccessCode access = AccessCode::Other;
    ValueNames names;
};

}  // namespace quenda
