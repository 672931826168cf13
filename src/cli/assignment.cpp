#include "cli/assignment.h"

namespace quenda {

std::optional<Assignment> parseAssignment(std::string_view argument)
{
    const size_t equals = argument.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return std::nullopt;
    return Assignment{std::string(argument.substr(0, equals)), std::string(argument.substr(equals + 1))};
}

}  // namespace quenda
