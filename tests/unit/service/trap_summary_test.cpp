// The sender and type of a trap, as the metrics count them.
#include <gtest/gtest.h>

#include "service/trap_summary.h"

namespace quenda {
namespace {

TEST(TrapSummary, SenderAndType)
{
    struct Case {
        std::vector<std::string> lines;
        std::string sender;
        std::string type;
    };
    const Case cases[] = {
        {{"IP : 127.0.0.5", "SysUpTime : 0:00:01.00", "TrapOID : Cold Start", "Time : Sat Dec 05 09:03:07 2026 "},
         "127.0.0.5",
         "Cold Start"},
        // A version 1 trap without a trap OID line is counted by its enterprise.
        {{"IP : 127.0.0.6", "SnmpTrapEnterprise : 1.3.6.1.4.1.99 "}, "127.0.0.6", "1.3.6.1.4.1.99"},
        // The trap OID wins over the enterprise whatever the order.
        {{"IP : 127.0.0.7", "SnmpTrapEnterprise : E", "TrapOID : Link Down"}, "127.0.0.7", "Link Down"},
        // The first IP line only: a binding value that looks like one is not the sender.
        {{"IP : 127.0.0.8", "IP : 10.0.0.1"}, "127.0.0.8", ""},
        {{"Time : x"}, "", ""},
        {{}, "", ""},
    };
    for (const Case& c : cases) {
        const TrapSummary summary = summarizeTrapLines(c.lines);
        EXPECT_EQ(summary.sender, c.sender);
        EXPECT_EQ(summary.type, c.type);
    }
}

}  // namespace
}  // namespace quenda
