// The arguments of `quenda` (NUL-separated in the input): the option parser and the prompt
// answers must take any list apart without overrun, and keep every argument they do not take.
// Password files are not opened here: an argument naming one is dropped with its value.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_command.h"
#include "cli/prompt_options.h"
#include "fuzz_check.h"

using quenda::fuzz::check;

namespace {

constexpr std::string_view kValueOptions[] = {"--class", "--port", "--cycles", "--set", "--date", "--find"};
constexpr std::string_view kFlagOptions[] = {"--add", "--dry-run", "--dates", "--delete"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quenda;
    std::vector<std::string> arguments;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size() && arguments.size() < 64) {
        const size_t end = std::min(text.find('\0', start), text.size());
        arguments.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    for (size_t i = 0; i < arguments.size();) {
        if (arguments[i] == "--password-file")
            arguments.erase(arguments.begin() + static_cast<long>(i),
                            arguments.begin() + static_cast<long>(std::min(i + 2, arguments.size())));
        else
            ++i;
    }

    const size_t before = arguments.size();
    const PromptAnswers answers = takePromptAnswers(arguments, std::nullopt);
    check(arguments.size() <= before);
    if (answers.credentials)
        check(arguments.size() + 2 <= before);

    try {
        const CliArguments parsed(arguments, kValueOptions, kFlagOptions);
        check(parsed.positional().size() <= arguments.size());
        for (const std::string_view option : kValueOptions)
            if (parsed.value(option))
                check(parsed.has(option));
    } catch (const CliUsageError& error) {
        check(!error.message.empty());
    }
    return 0;
}
