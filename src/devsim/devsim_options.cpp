/*
 * Turns the quenda-devsim argument list into DevsimOptions or a single error message, and supplies
 * the usage text. Arguments are read left to right. The first bad argument ends parsing with no
 * options, so a caller gets either complete options or one reason. Numeric values go through
 * parseValue, which requires the whole argument to be a number, and each option then checks its
 * own range.
 */
#include "devsim/devsim_options.h"

#include <charconv>

#include "devsim/location_reporter.h"

namespace quenda::devsim {

namespace {

// Upper bound for --generate, which the error text below repeats as 60000. It keeps generated
// device numbers below 65536, the range generatedFleet places in the last two address octets.
constexpr int kMaxGenerated = 60000;

// Accepts only text that from_chars consumes entirely: "12" parses, while "12x" and "" fail, and
// so does a leading "+", which from_chars rejects.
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
           "                     [--locate ADDRESS:PORT [--locate-every SECONDS]]\n"
           "A fleet of virtual device servers answering on UDP port 2002, each from its own address in\n"
           "127.0.0.0/8. A device line reads: ADDRESS MAC PRODUCT FIRMWARE PROTOCOL [!FLAG...] [NAME].\n"
           "Flags: !user=NAME !password=TEXT !silent !delay=MS !refuse !truncate[=N] !unknown-id\n"
           "       !reboot=SECONDS !patch=N !bad-checksum\n"
           "--locate: every device reports itself to the locating server at ADDRESS:PORT (in 127.0.0.0/8)\n"
           "at start, every --locate-every seconds (default 60) and after each reboot.\n"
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
        // This is checked before any option that takes a value, so value() never reads past the
        // end. Options without values are matched earlier, so they also work as the last argument.
        const bool hasValue = i + 1 < arguments.size();
        // Advances i, so the value is consumed and not read as the next option. The next argument
        // is taken as it is, so "--dir --demo" sets dir to "--demo".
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
                                 argument == "--generate" || argument == "--exit-after" || argument == "--port" ||
                                 argument == "--locate" || argument == "--locate-every")) {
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
            // The count is parsed straight into options.generate. A failed parse or an
            // out-of-range count discards all options anyway, so the partial value is never seen.
            if (!parseValue(value(), options.generate) || options.generate < 1 || options.generate > kMaxGenerated)
                return {std::nullopt, "--generate needs a count from 1 to 60000"};
        } else if (argument == "--exit-after") {
            double seconds = 0;
            // Written as !(seconds > 0) so that "nan", which from_chars accepts for a double,
            // fails as well. "inf" fails the 86400 limit.
            if (!parseValue(value(), seconds) || !(seconds > 0) || seconds > 86400)
                return {std::nullopt, "--exit-after needs a number of seconds above 0 (at most 86400)"};
            options.exitAfter = seconds;
        } else if (argument == "--port") {
            if (!parseValue(value(), options.port) || options.port < 1 || options.port > 65535)
                return {std::nullopt, "--port needs a port number"};
        } else if (argument == "--locate") {
            // The text is kept as given; parseLocatingTarget only validates it here.
            options.locate = value();
            if (!parseLocatingTarget(options.locate))
                return {std::nullopt, "--locate needs ADDRESS:PORT with an address in 127.0.0.0/8"};
        } else if (argument == "--locate-every") {
            // As with --exit-after, the negated comparison also turns away a NaN.
            if (!parseValue(value(), options.locateEvery) || !(options.locateEvery >= 0.1) || options.locateEvery > 86400)
                return {std::nullopt, "--locate-every needs a number of seconds from 0.1 to 86400"};
        } else {
            // Anything unmatched, including a stray value with no option before it, ends parsing.
            return {std::nullopt, "unknown argument " + argument};
        }
    }
    // Every argument was accepted, so the options come back with an empty error.
    return {options, {}};
}

}  // namespace quenda::devsim
