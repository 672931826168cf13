#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quenda {

// Thins out a stream of notice lines (one per junk datagram would be one line per datagram):
// the first notice of a burst is passed on as it is, the ones after it within the window are
// only counted, and one line tells their number when a notice arrives after the window or at
// the end.
class NoticeBursts final {
public:
    explicit NoticeBursts(int64_t windowMs = 1000) : m_windowMs(windowMs) {}

    // The lines to show now for a notice at nowMs (a monotonic time in milliseconds).
    std::vector<std::string> note(const std::string& text, int64_t nowMs);
    // The summary line of the burst still open, if any notices were held back.
    std::optional<std::string> flush();

private:
    int64_t m_windowMs;
    std::optional<int64_t> m_burstStart;
    long long m_heldBack = 0;
    std::string m_lastHeldBack;
};

}  // namespace quenda
