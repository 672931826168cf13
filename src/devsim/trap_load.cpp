/*
 * Takes the trap options out of the command line and sends SNMP traps to each receiver from
 * loopback sources starting at 127.0.0.10. takeTrapOptions removes the options from the argument
 * list and validates them through applyOption. runTrapSending then opens one TrapSocketSender per
 * source and receiver. It either sends three sample traps per source or a load of port-event
 * traps, optionally paced to a rate. Datagrams are encoded once up front and handed to the senders
 * as pointers in batches.
 */
#include "devsim/trap_load.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include "devsim/trap_sender.h"

namespace quenda::devsim {

namespace {

constexpr int kMaxSources = 200;
constexpr int kFirstSourceHost = 10;

std::string sourceAddress(int index)
{
    return "127.0.0." + std::to_string(kFirstSourceHost + index);
}

// One socket per source and receiver: senders[source][receiver].
using Senders = std::vector<std::vector<std::unique_ptr<TrapSocketSender>>>;

bool isLoopback(const std::string& address)
{
    // rfind from position 0 matches only a prefix, so this is a textual check for "127." and does
    // not parse the address.
    return address.rfind("127.", 0) == 0;
}

bool parseNumber(const std::string& text, double& value)
{
    try {
        size_t used = 0;
        value = std::stod(text, &used);
        // Rejects trailing text and negative numbers. Fractions pass, and callers truncate them
        // with static_cast, so "2.7" sources becomes 2.
        return used == text.size() && value >= 0;
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<std::string> applyOption(TrapLoadOptions& options, const std::string& name, const std::string& value)
{
    double number = 0;
    if (name == "--send-traps") {
        // Splitting at the last colon lets the host part hold colons; the port must be 1 to 65535.
        const size_t colon = value.rfind(':');
        if (colon == std::string::npos || !parseNumber(value.substr(colon + 1), number) || number < 1 || number > 65535)
            return "--send-traps needs HOST:PORT";
        // The receiver is added before the loopback check, but on an error the caller discards the
        // whole options object.
        options.receivers.push_back({value.substr(0, colon), static_cast<int>(number)});
        if (!isLoopback(options.receivers.back().address))
            return "--send-traps sends only to 127.0.0.0/8 addresses";
    } else if (name == "--trap-community") {
        options.community = value;
    } else if (name == "--trap-version") {
        if (value != "1" && value != "2c" && value != "mixed")
            return "--trap-version is 1, 2c or mixed";
        options.version = value;
    } else if (name == "--trap-sources") {
        if (!parseNumber(value, number) || number < 1 || number > kMaxSources)
            return "--trap-sources needs a number from 1 to " + std::to_string(kMaxSources);
        options.sources = static_cast<int>(number);
    } else if (name == "--trap-load") {
        if (!parseNumber(value, number) || number < 1)
            return "--trap-load needs a positive number";
        options.load = static_cast<long long>(number);
    } else if (name == "--trap-rate") {
        if (!parseNumber(value, number))
            return "--trap-rate needs a number";
        options.rate = number;
    }
    return std::nullopt;
}

bool versionOne(const TrapLoadOptions& options, long long index)
{
    // With mixed, odd indexes give version 1 and even ones 2c, so indexes 0, 1, 2 give 2c, 1, 2c.
    return options.version == "1" || (options.version == "mixed" && index % 2 == 1);
}

// One datagram per source and version, so every trap of a load is a complete, valid trap.
std::vector<std::vector<uint8_t>> loadDatagrams(const TrapLoadOptions& options)
{
    // Slot source * 2 holds the 2c trap and slot source * 2 + 1 the version 1 trap, which is the
    // indexing sendLoad uses. The port cycles 1 to 4 across sources.
    std::vector<std::vector<uint8_t>> datagrams;
    for (int source = 0; source < options.sources; ++source)
        for (int version = 0; version < 2; ++version)
            datagrams.push_back(encodeTrap(portEventTrap(1 + source % 4, "Port " + std::to_string(1 + source % 4),
                                                         "DCD changed", version == 1, options.community,
                                                         sourceAddress(source))));
    return datagrams;
}

int sendLoad(const TrapLoadOptions& options, Senders& senders)
{
    const auto datagrams = loadDatagrams(options);
    const auto start = std::chrono::steady_clock::now();
    long long sent = 0;
    while (sent < options.load) {
        // Without a rate everything is due at once. With a rate, floor(elapsed * rate) + 1 traps
        // are due, so the first one goes immediately; at rate 100 after 0.25 s, 26 are due.
        long long due = options.load;
        if (options.rate > 0) {
            const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            due = std::min(options.load, static_cast<long long>(elapsed * options.rate) + 1);
        }
        // Only reached when rate > 0, because otherwise due equals load, which is above sent. The
        // wait ends when trap number sent falls due: sent / rate seconds after start, so sent 26
        // at rate 100 wakes at 0.26 s.
        if (due <= sent) {
            // Sleep until the next trap is due instead of waking to look.
            std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                      std::chrono::duration<double>(sent / options.rate)));
            continue;
        }
        // Consecutive traps come from consecutive sources, a batch at a time per source.
        const long long batchEnd = std::min(due, sent + 64);
        // The source advances every 64 traps; with 20 sources, sent 130 uses source 2. Pacing can
        // make a batch shorter than 64, so one source's share may span several rounds.
        const int source = static_cast<int>((sent / 64) % options.sources);
        std::vector<const std::vector<uint8_t>*> batch;
        for (long long index = sent; index < batchEnd; ++index)
            batch.push_back(&datagrams[static_cast<size_t>(source * 2 + (versionOne(options, index) ? 1 : 0))]);
        size_t done = batch.size();
        // Every receiver gets the batch from this source's sockets, and sent advances only by the
        // smallest count any receiver took.
        for (auto& sender : senders[static_cast<size_t>(source)])
            done = std::min(done, sender->send(batch));
        // A receiver that took nothing ends the run with status 1.
        if (done == 0) {
            std::cerr << "quenda-devsim: sending traps failed after " << sent << "\n";
            return 1;
        }
        sent += static_cast<long long>(done);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "quenda-devsim: sent " << sent << " traps in " << seconds << " s" << std::endl;
    return 0;
}

int sendSamples(const TrapLoadOptions& options, Senders& senders)
{
    // index runs across all sources, so with mixed the versions alternate over the whole stream
    // rather than restarting per source.
    long long index = 0;
    for (int source = 0; source < options.sources; ++source) {
        const std::string agent = sourceAddress(source);
        std::vector<std::vector<uint8_t>> datagrams{
            encodeTrap(loginTrap(true, versionOne(options, index++), options.community, agent, "admin")),
            encodeTrap(loginTrap(false, versionOne(options, index++), options.community, agent, "intruder")),
            encodeTrap(portEventTrap(1, "Port 1", "DCD changed", versionOne(options, index++), options.community, agent)),
        };
        std::vector<const std::vector<uint8_t>*> batch;
        for (const auto& datagram : datagrams)
            batch.push_back(&datagram);
        for (auto& sender : senders[static_cast<size_t>(source)])
            sender->send(batch);
    }
    // The printed count is the number of traps built; the results of send are not checked.
    std::cout << "quenda-devsim: sent " << index << " traps" << std::endl;
    return 0;
}

}  // namespace

TrapOptionsResult takeTrapOptions(std::vector<std::string>& arguments)
{
    static const std::vector<std::string> kNames{"--send-traps", "--trap-community", "--trap-version",
                                                 "--trap-sources", "--trap-load", "--trap-rate"};
    TrapLoadOptions options;
    // Starts with no receivers, so only --send-traps values end up in the list.
    options.receivers.clear();
    bool wanted = false;
    bool other = false;
    std::vector<std::string> rest;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (std::find(kNames.begin(), kNames.end(), argument) == kNames.end()) {
            rest.push_back(argument);
            continue;
        }
        // A trap option given as the last argument has no value and ends parsing with an error.
        if (i + 1 >= arguments.size())
            return {std::nullopt, argument + " needs a value"};
        if (const auto error = applyOption(options, argument, arguments[++i]))
            return {std::nullopt, *error};
        // wanted records --send-traps, and other records any other trap option.
        wanted = wanted || argument == "--send-traps";
        other = other || argument != "--send-traps";
    }
    // The arguments are replaced only on paths that finish the loop; an error return leaves them
    // as given.
    arguments = std::move(rest);
    if (!wanted)
        return {std::nullopt, other ? "the trap options need --send-traps HOST:PORT" : ""};
    return {options, {}};
}

const char* trapOptionsUsage()
{
    return "Traps (instead of answering requests):\n"
           "  --send-traps HOST:PORT     send traps to the receiver (127.0.0.0/8 only);\n"
           "                             repeat it to send the same stream to several\n"
           "  --trap-community TEXT      community (default public)\n"
           "  --trap-version 1|2c|mixed  trap version (default mixed)\n"
           "  --trap-sources N           sending devices, from 127.0.0.10 (default 20)\n"
           "  --trap-load N              send N port-event traps (default: one login success,\n"
           "                             login failure and port event per device)\n"
           "  --trap-rate R              traps per second for --trap-load (default: at once)\n";
}

int runTrapSending(const TrapLoadOptions& options)
{
    // senders[source] holds one sender per receiver, in receiver order, which is the layout
    // sendLoad and sendSamples iterate over.
    Senders senders(static_cast<size_t>(options.sources));
    for (int source = 0; source < options.sources; ++source) {
        for (const TrapLoadOptions::Receiver& receiver : options.receivers) {
            auto sender = std::make_unique<TrapSocketSender>();
            // The first failure to open ends the run with status 1, and senders already opened
            // close when senders is destroyed.
            if (const auto error =
                    sender->open(sourceAddress(source), receiver.address, static_cast<uint16_t>(receiver.port))) {
                std::cerr << "quenda-devsim: " << *error << "\n";
                return 1;
            }
            senders[static_cast<size_t>(source)].push_back(std::move(sender));
        }
    }
    return options.load > 0 ? sendLoad(options, senders) : sendSamples(options, senders);
}

}  // namespace quenda::devsim
