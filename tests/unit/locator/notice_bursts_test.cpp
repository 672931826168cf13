/*
 * Checks that notices arriving within one window of the last shown notice are counted instead of
 * shown, and that the next notice past the window first prints one count line for them.
 */
#include <gtest/gtest.h>

#include "locator/notice_bursts.h"

namespace quenda {
namespace {

using Lines = std::vector<std::string>;

TEST(NoticeBursts, TheFirstNoticeOfABurstIsShownAndTheRestCounted)
{
    struct Step {
        std::string text;
        int64_t atMs;
        Lines shown;
    };
    const Step steps[] = {
        {"a", 0, {"a"}},
        {"b", 10, {}},
        {"c", 999, {}},
        {"d", 1000, {"... and 2 more notices like it (the last: c)", "d"}},
        {"e", 1500, {}},
        {"f", 5000, {"... and 1 more notice like it (the last: e)", "f"}},
        {"g", 9000, {"g"}},
    };
    NoticeBursts bursts(1000);
    for (const Step& step : steps)
        EXPECT_EQ(bursts.note(step.text, step.atMs), step.shown) << step.text;
    EXPECT_EQ(bursts.flush(), std::nullopt);
}

TEST(NoticeBursts, AFloodGivesTwoLinesPerWindow)
{
    NoticeBursts bursts(1000);
    size_t lines = 0;
    for (int64_t ms = 0; ms < 10000; ++ms)
        lines += bursts.note("Unknown ID", ms).size();
    if (bursts.flush())
        ++lines;
    // Ten windows of 1000 ms each give one shown notice and one count line; nine count lines come
    // from note at the start of the next window, and the tenth comes from flush.
    EXPECT_EQ(lines, 20u);
}

}  // namespace
}  // namespace quenda
