#include "devsim/devsim_options.h"

#include <charconv>

namespace quenda::devsim {

namespace {

constexpr int kMaxGenerated = 60000;

template <typename T>
bool parseValue(const std::string& text, T& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && !text.empty();
}

}  // namespace

const char* devsimUsage()
{
    return "usage: quenda-devsim [--dir DIR] [--data DIR] [--demo] [--fleet FILE]... [--device LINE]... [--generate N]\n"
           "                     [--exit-after SECONDS] [--fail-on-malformed] [--port PORT] [--list] [--verbose]\n"
           "A fleet of virtual device servers answering on UDP port 2002, each from its own address in\n"
           "127.0.0.0/8. A device line reads: ADDRESS MAC PRODUCT FIRMWARE PROTOCOL [!FLAG...] [NAME].\n"
           "Flags: !user=NAME !password=TEXT !silent !delay=MS !refuse !truncate[=N] !unknown-id\n"
           "       !reboot=SECONDS !patch=N !bad-checksum\n"
           "Definition files and prodid.ini are read from --data DIR, else $QUENDA_DATA_DIR, else DIR.\n"
           "Run it inside a private network namespace (scripts/netns-run) to receive broadcasts.\n"
           "Exit status: 0 done, 1 the socket could not be opened, 2 bad usage or fleet,\n"
           "3 malformed requests were seen (with --fail-on-malformed).\n";
}

OptionsResult parseDevsimOptions(const std::vector<std::string>& arguments)
{
    DevsimOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        auto value = [&]() -> const std::string& { return arguments[++i]; };
        if (argument == "--demo") {
            options.demo = true;
        } else if (argument == "--list") {
            options.list = true;
        } else if (argument == "--verbose") {
            options.verbose = true;
        } else if (argument == "--fail-on-malformed") {
            options.failOnMalformed = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (!hasValue && (argument == "--fleet" || argument == "--device" || argument == "--dir" || argument == "--data" ||
                                 argument == "--generate" || argument == "--exit-after" || argument == "--port")) {
            return {std::nullopt, argument + " needs a value"};
        } else if (argument == "--fleet") {
            options.fleetFiles.push_back(value());
        } else if (argument == "--device") {
            options.deviceLines.push_back(value());
        } else if (argument == "--dir") {
            options.dir = value();
        } else if (argument == "--data") {
            options.dataDir = value();
        } else if (argument == "--generate") {
            if (!parseValue(value(), options.generate) || options.generate < 1 || options.generate > kMaxGenerated)
                return {std::nullopt, "--generate needs a count from 1 to 60000"};
        } else if (argument == "--exit-after") {
            double seconds = 0;
            if (!parseValue(value(), seconds) || !(seconds > 0) || seconds > 86400)
                return {std::nullopt, "--exit-after needs a number of seconds above 0 (at most 86400)"};
            options.exitAfter = seconds;
        } else if (argument == "--port") {
            if (!parseValue(value(), options.port) || options.port < 1 || options.port > 65535)
                return {std::nullopt, "--port needs a port number"};
        } else {
            return {std::nullopt, "unknown argument " + argument};
        }
    }
    return {options, {}};
}

}  // namespace quenda::devsim
