/*
 * Splits the ID=VALUE arguments of set and checks that the identifier is made of dotted decimal
 * numbers.
 */
#include "cli/assignment.h"

namespace quenda {

std::optional<Assignment> parseAssignment(std::string_view argument)
{
    // Example: "5.1=a=b" gives identifier "5.1" and value "a=b", while "=5" and "abc" give
    // nullopt.
    const size_t equals = argument.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return std::nullopt;
    return Assignment{std::string(argument.substr(0, equals)), std::string(argument.substr(equals + 1))};
}

namespace {

// Each dot-separated part must have 1 to 3 digits and be at most 255, so stoi never overflows.
// Thus "5.1.2" passes, while "5..2", "5.1." and "256" fail.
bool isDottedNumbers(std::string_view identifier)
{
    size_t start = 0;
    while (true) {
        const size_t dot = identifier.find('.', start);
        // With no further dot, substr with npos takes the rest of the text.
        const std::string_view part = identifier.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string_view::npos ||
            std::stoi(std::string(part)) > 255)
            return false;
        if (dot == std::string_view::npos)
            return true;
        start = dot + 1;
    }
}

}  // namespace

std::string assignmentSyntaxProblem(std::string_view argument)
{
    const auto assignment = parseAssignment(argument);
    if (!assignment)
        return "not ID=VALUE: \"" + std::string(argument) + "\"";
    if (!isDottedNumbers(assignment->identifier))
        return "ID must be the parameter's identifier, dotted numbers such as 5.1.2: \"" + assignment->identifier + "\"";
    return {};
}

}  // namespace quenda
