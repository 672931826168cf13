#pragma once

#include <chrono>
#include <optional>
#include <poll.h>
#include <span>
#include <vector>

namespace quenda::devsim {

// Something more that the fleet's one poll loop waits on besides the management socket:
// it adds its descriptors before each wait, handles what became ready after it, and says
// when it next needs to run without any descriptor becoming ready.
class PollParticipant {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~PollParticipant() = default;

    virtual void addPollEntries(std::vector<pollfd>& entries) = 0;
    // Called after every wait with the entries added before it (their revents set).
    virtual void handlePollEntries(std::span<const pollfd> entries, Clock::time_point now) = 0;
    virtual std::optional<Clock::time_point> nextDue() const = 0;
};

}  // namespace quenda::devsim
