#pragma once

#include <initializer_list>
#include <string>

namespace quenda::test {

// Copies the shipped data folder (product catalogue, definition files, loop test data, help)
// into the folder, as an installation leaves it beside the program; files already there are
// kept, so a test may write its own settings first.
void copyShippedData(const std::string& folder);
// Copies only these files of the shipped data folder into the folder.
void copyShippedData(const std::string& folder, std::initializer_list<const char*> names);

}  // namespace quenda::test
