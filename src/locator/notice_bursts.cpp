/*
 * Thins notices: the first one opens a window, later ones inside it are only counted, and the
 * first notice after it comes with a summary line.
 */
#include "locator/notice_bursts.h"

namespace quenda {

std::vector<std::string> NoticeBursts::note(const std::string& text, int64_t nowMs)
{
    std::vector<std::string> lines;
    // The window runs from the burst's first notice: with 1000 ms, notices at 0, 400 and 1200 show
    // the first, hold the second, then summary and third.
    if (m_burstStart && nowMs - *m_burstStart < m_windowMs) {
        ++m_heldBack;
        m_lastHeldBack = text;
        return lines;
    }
    if (const auto summary = flush())
        lines.push_back(*summary);
    lines.push_back(text);
    m_burstStart = nowMs;
    return lines;
}

std::optional<std::string> NoticeBursts::flush()
{
    m_burstStart.reset();
    if (m_heldBack == 0)
        return std::nullopt;
    const std::string line = "... and " + std::to_string(m_heldBack) + " more notice" + (m_heldBack == 1 ? "" : "s") +
                             " like it (the last: " + m_lastHeldBack + ")";
    m_heldBack = 0;
    m_lastHeldBack.clear();
    return line;
}

}  // namespace quenda
