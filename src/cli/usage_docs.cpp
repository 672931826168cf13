/*
 * Builds the bash completion script and the roff manual page from one span of CliCommand entries,
 * each with a name, a usage text and a summary. usageOptions pulls each command's options out of
 * its usage text, so completion offers exactly the options the usage line names, plus --help. The
 * manual page passes every version, name, usage and summary through roff before writing it.
 */
#include "cli/usage_docs.h"

#include <algorithm>
#include <cctype>

namespace quenda {

namespace {

bool isOptionCharacter(char c)
{
    // Letters, digits and hyphens make up an option name; "=", spaces and brackets end it.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
}

// Text as a manual page line shows it literally: backslashes and hyphens escaped, and no
// line starting with a control character.
std::string roff(std::string_view text)
{
    std::string escaped;
    for (char c : text) {
        // In roff a backslash starts an escape and a plain hyphen may print as a hyphen rather
        // than a minus. \e prints a backslash, and \- prints the minus that option names need.
        if (c == '\\')
            escaped += "\\e";
        else if (c == '-')
            escaped += "\\-";
        else
            escaped += c;
    }
    // A line starting with . or ' would be read as a request; the zero-width \& in front prevents
    // that.
    if (!escaped.empty() && (escaped.front() == '.' || escaped.front() == '\''))
        escaped.insert(0, "\\&");
    return escaped;
}

std::string joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

}  // namespace

std::vector<std::string> usageOptions(std::string_view usage)
{
    std::vector<std::string> options;
    // Each search resumes where the previous option ended, so "[--count N] [--for SECONDS]" gives
    // {"--count", "--for"}. A bare "--" has size 2 and is skipped. Repeats keep their first
    // position.
    for (size_t at = usage.find("--"); at != std::string_view::npos; at = usage.find("--", at)) {
        size_t end = at + 2;
        while (end < usage.size() && isOptionCharacter(usage[end]))
            ++end;
        const std::string option(usage.substr(at, end - at));
        if (option.size() > 2 && std::find(options.begin(), options.end(), option) == options.end())
            options.push_back(option);
        at = end;
    }
    return options;
}

std::string bashCompletionScript(std::span<const CliCommand> commands)
{
    std::vector<std::string> names;
    for (const CliCommand& command : commands)
        names.emplace_back(command.name);
    // The generated function completes directory names after --dir. It takes the first word that
    // is neither an option nor the value of --dir as the command. When no command is typed yet, it
    // offers the global options and the command names.
    std::string script =
        "# bash completion for quenda\n"
        "_quenda()\n"
        "{\n"
        "    local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
        "    if [[ $prev == --dir ]]; then\n"
        "        COMPREPLY=($(compgen -d -- \"$cur\"))\n"
        "        return\n"
        "    fi\n"
        "    local command= i\n"
        "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
        "        case ${COMP_WORDS[i]} in\n"
        "            --dir) ((i++)) ;;\n"
        "            -*) ;;\n"
        "            *) command=${COMP_WORDS[i]}; break ;;\n"
        "        esac\n"
        "    done\n"
        "    local words\n"
        "    case $command in\n"
        "        '') words=\"--dir --help --version " + joined(names) + "\" ;;\n";
    // Each command gets one case branch. The space before --help is added only when the usage
    // names options, so "RANGE [--add] [--json]" gives words="--add --json --help".
    for (const CliCommand& command : commands)
        script += "        " + std::string(command.name) + ") words=\"" + joined(usageOptions(command.usage)) +
                  (usageOptions(command.usage).empty() ? "" : " ") + "--help\" ;;\n";
    // With -o default, bash falls back to file-name completion when compgen finds no match.
    script += "    esac\n"
              "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
              "}\n"
              "complete -o default -F _quenda quenda\n";
    return script;
}

std::string manPage(std::span<const CliCommand> commands, std::string_view version)
{
    // The version is escaped like every other text; the date field of .TH is left empty.
    std::string page = ".TH QUENDA 1 \"\" \"quenda " + roff(version) + "\" \"User Commands\"\n"
                       ".SH NAME\n"
                       "quenda \\- manage serial device servers from the command line\n"
                       ".SH SYNOPSIS\n"
                       ".B quenda\n"
                       "[\\fB\\-\\-dir\\fR \\fIDIR\\fR] \\fICOMMAND\\fR [\\fIARGUMENTS\\fR]\n"
                       ".br\n"
                       ".B quenda\n"
                       "\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR\n"
                       ".SH DESCRIPTION\n"
                       "Works on the files of the working directory \\fIDIR\\fR (default: the current "
                       "directory). Options take the forms \\fB\\-\\-name value\\fR and "
                       "\\fB\\-\\-name=value\\fR.\n"
                       ".SH COMMANDS\n";
    for (const CliCommand& command : commands) {
        page += ".TP\n\\fB" + roff(command.name) + "\\fR";
        // A command with an empty usage text gets only its name on the tag line.
        if (!command.usage.empty())
            page += " " + roff(command.usage);
        page += "\n" + roff(command.summary) + "\n";
    }
    page += ".SH EXIT STATUS\n"
            "0 done, 1 the operation failed, 2 bad usage.\n";
    return page;
}

}  // namespace quenda
