// What a trap entry and a desktop notification say about a trap, and how a storm of traps is
// thinned to one notification per quiet period.
#include <gtest/gtest.h>

#include "traps/trap_headline.h"
#include "traps/trap_notice_throttle.h"

namespace quenda {
namespace {

struct HeadlineCase {
    std::vector<std::string> lines;
    const char* deviceName;
    const char* entryText;
};

class TrapHeadlineTest : public ::testing::TestWithParam<HeadlineCase> {};

TEST_P(TrapHeadlineTest, NamesWhatHappenedAndTheSender)
{
    const HeadlineCase& c = GetParam();
    EXPECT_EQ(trapHeadline(c.lines).entryText(c.deviceName), c.entryText);
}

INSTANTIATE_TEST_SUITE_P(
    Records, TrapHeadlineTest,
    ::testing::Values(
        // The alarm description wins over the trap OID; the port is named before it.
        HeadlineCase{{"IP : 127.0.0.5", "SysUpTime : 0:00:45.67", "TrapOID : Link Down", "Port : 1",
                      "Port Title : Rack 4", "Port Alarm Description : DCD changed", "Time : Sat Dec 05 09:03:07 2026 "},
                     "Lab-4", "Port-1 DCD changed \u00b7 127.0.0.5 (Lab-4)"},
        HeadlineCase{{"IP : 127.0.0.1", "SysUpTime : 0:00:45.67", "TrapOID : Cold Start", "Port : 3",
                      "SnmpTrapEnterprise : morvQX", "Time : Sat Dec 05 09:03:07 2026 "},
                     "", "Port-3 Cold Start \u00b7 127.0.0.1"},
        HeadlineCase{{"IP : 127.0.0.9", "SysUpTime : 0:00:01.00", "TrapOID : Link Up", "Time : x"}, "Box",
                     "Link Up \u00b7 127.0.0.9 (Box)"},
        // Without a trap OID the first other binding tells what happened.
        HeadlineCase{{"IP : 127.0.0.9", "SysUpTime : 0:00:01.00", "1.3.6.1.2.1.2.2.1.1.3 : 3", "Login Name : admin"},
                     "", "1.3.6.1.2.1.2.2.1.1.3 : 3 \u00b7 127.0.0.9"},
        // A label only starting like a known one is a binding of its own.
        HeadlineCase{{"IP : 127.0.0.9", "Portal : 7", "Time : x"}, "", "Portal : 7 \u00b7 127.0.0.9"},
        HeadlineCase{{}, "", ""}));

TrapNotice notice(const std::string& title)
{
    return {title, "what happened at " + title};
}

TEST(TrapNoticeThrottle, OneNotificationPerQuietPeriodAndTheHeldOnesToldAfterIt)
{
    TrapNoticeThrottle throttle(5000);
    // The first burst is shown at once: one trap as itself.
    EXPECT_EQ(throttle.arrive({notice("A")}, 1000), notice("A"));
    EXPECT_FALSE(throttle.flushDueAt());
    // Within the quiet period bursts are held...
    EXPECT_FALSE(throttle.arrive({notice("B"), notice("C")}, 2000));
    EXPECT_FALSE(throttle.arrive({notice("D")}, 5999));
    ASSERT_EQ(throttle.flushDueAt(), 6000);
    EXPECT_FALSE(throttle.flush(5999));
    // ...and told together when it ends, counted, with the newest.
    EXPECT_EQ(throttle.flush(6000), (TrapNotice{"3 new traps", "Newest: D: what happened at D"}));
    EXPECT_FALSE(throttle.flushDueAt());
    EXPECT_FALSE(throttle.flush(20000));
    // A trap held alone is told as itself.
    EXPECT_FALSE(throttle.arrive({notice("E")}, 7000));
    EXPECT_EQ(throttle.flush(11000), notice("E"));
    // After a quiet period without traps a new burst is shown at once.
    EXPECT_EQ(throttle.arrive({notice("F"), notice("G")}, 16000),
              (TrapNotice{"2 new traps", "Newest: G: what happened at G"}));
    EXPECT_FALSE(throttle.arrive({}, 30000));
}

}  // namespace
}  // namespace quenda
