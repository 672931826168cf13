#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quenda::devsim {

// The trap options of quenda-devsim's command line:
//   --send-traps HOST:PORT     a trap receiver (a 127.0.0.0/8 address); repeated, every
//                              receiver gets the same stream
//   --trap-community TEXT      community of the traps (default public)
//   --trap-version 1|2c|mixed  version of the traps (default mixed: alternately)
//   --trap-sources N           devices sending, from 127.0.0.10 upwards (default 20)
//   --trap-load N              send N port-event traps and exit
//   --trap-rate R              traps per second for --trap-load (default 0: as fast as possible)
// Without --trap-load, each source sends a login success, a login failure and a port event.
// With a fleet (--demo, --fleet, --device, --generate), the devices answer requests as usual
// and send a login success or failure trap for every request whose credentials they check.
struct TrapLoadOptions {
    struct Receiver {
        std::string address;
        int port = 162;
    };
    std::vector<Receiver> receivers;
    std::string community = "public";
    std::string version = "mixed";
    int sources = 20;
    long long load = 0;
    double rate = 0;
};

struct TrapOptionsResult {
    std::optional<TrapLoadOptions> options;  // set when --send-traps was given
    std::string error;
};

// Takes the trap options out of the arguments (the rest is for the device fleet).
TrapOptionsResult takeTrapOptions(std::vector<std::string>& arguments);
const char* trapOptionsUsage();

// Sends the traps; returns the exit status.
int runTrapSending(const TrapLoadOptions& options);

}  // namespace quenda::devsim
