#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quenda {

// One ID=VALUE argument of `quenda set`: the identifier before the first "=" (not empty) and
// the value after it (may be empty, may hold further "=").
struct Assignment {
    std::string identifier;
    std::string value;
};

std::optional<Assignment> parseAssignment(std::string_view argument);

// Why the argument is no ID=VALUE with ID dotted decimal numbers (each 0..255); empty when it is one.
std::string assignmentSyntaxProblem(std::string_view argument);

}  // namespace quenda
