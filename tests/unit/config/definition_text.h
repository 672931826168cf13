#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quenda::test {

// Writes definition file texts in the format the loader reads, for small fixtures.
struct ClassLineText {
    int instances = 0;
    int start = 0;
    int end = -1;
};

using Names = std::vector<std::pair<int, std::string>>;

// One parameter entry (seven tokens, defined values, and the enumeration for "FLAG").
std::string definitionEntry(const std::string& identifier, const std::string& type, const std::string& classPath,
                            const std::string& label, const std::string& access = "R/W", int size = 1,
                            const std::string& unit = "<none>", const Names& defined = {},
                            const Names& enumeration = {});

// Header, the class lines (missing ones written as not in use), "<parameters>", the entries
// and "<END>".
std::string definitionText(const std::vector<ClassLineText>& classes, const std::string& entries);

// count entries "1.0.<n>" of type char in class path "System".
std::string plainEntries(int count, const std::string& classPath = "System", int firstNumber = 1);

}  // namespace quenda::test
