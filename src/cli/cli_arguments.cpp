/*
 * Parses one command's arguments. splitOptionValues first turns each "--name=value" into two
 * arguments. CliArguments then sorts them, left to right, into options and positional arguments,
 * and the three lookups search the recorded options. Options keep the order they were given in,
 * repeats included.
 */
#include <algorithm>

#include "cli/cli_command.h"

namespace quenda {

namespace {

bool listed(std::span<const std::string_view> list, std::string_view name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

std::vector<std::string> splitOptionValues(const std::vector<std::string>& arguments)
{
    std::vector<std::string> split;
    split.reserve(arguments.size());
    for (const std::string& argument : arguments) {
        const size_t equals = argument.find('=');
        // Splits at the first '=' only when a name comes before it. "--set=A=B" gives "--set" and
        // "A=B", "--x=" gives "--x" and "", while "--=5", "-p=3" and "ID=VALUE" pass through
        // unchanged.
        if (argument.starts_with("--") && equals != std::string::npos && equals > 2) {
            split.push_back(argument.substr(0, equals));
            split.push_back(argument.substr(equals + 1));
        } else {
            split.push_back(argument);
        }
    }
    return split;
}

CliArguments::CliArguments(std::span<const std::string> arguments, std::span<const std::string_view> valueOptions,
                           std::span<const std::string_view> flagOptions)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
            m_positional.push_back(argument);
            continue;
        }
        // Flags are checked first, so a name in both lists acts as a flag. A bare "--" matches
        // neither list and is rejected as an unknown option.
        if (listed(flagOptions, argument)) {
            m_options.emplace_back(argument, std::nullopt);
        } else if (listed(valueOptions, argument)) {
            if (i + 1 >= arguments.size())
                throw CliUsageError{argument + " needs a value"};
            // The next argument is taken as the value even when it starts with "--": "--user
            // --json" gives the user "--json".
            m_options.emplace_back(argument, arguments[++i]);
        } else {
            throw CliUsageError{"unknown option " + argument};
        }
    }
}

bool CliArguments::has(std::string_view option) const
{
    return std::any_of(m_options.begin(), m_options.end(), [&](const auto& entry) { return entry.first == option; });
}

std::optional<std::string> CliArguments::value(std::string_view option) const
{
    // Returns the first occurrence. For a flag this is the stored nullopt, even though has() is
    // true.
    for (const auto& [name, value] : m_options)
        if (name == option)
            return value;
    return std::nullopt;
}

std::vector<std::string> CliArguments::values(std::string_view option) const
{
    std::vector<std::string> found;
    for (const auto& [name, value] : m_options)
        if (name == option && value)
            found.push_back(*value);
    return found;
}

}  // namespace quenda
