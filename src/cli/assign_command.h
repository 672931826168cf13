#pragma once

#include <QString>

#include <iosfwd>
#include <span>
#include <string>

#include "management/device_return_watch.h"

namespace quenda {

struct CliContext;
class RebootFollow;

// The watch for a rebooted device, its periods shortened by QUENDA_TIMER_SCALE_PERCENT as
// the engine's are (tests and demos only).
ReturnWatchTimings returnWatchTimingsFromEnvironment();

// How the follow of a reboot ended, recorded from before the reboot is sent.
class RebootFollowOutcome final {
public:
    explicit RebootFollowOutcome(RebootFollow& follow);

    // Waits until the follow has ended, unless it has or never started; prints its sentence
    // on err ("Lab-4 back online after 12 s"). True when the device came back.
    bool wait(std::ostream& err);

private:
    RebootFollow& m_follow;
    bool m_ended = false;
    bool m_back = false;
    QString m_text;
};

// quenda assign DEVICE IP/PREFIX [--gateway G] [--yes]
int runAssignCommand(CliContext& context, std::span<const std::string> arguments);

}  // namespace quenda
