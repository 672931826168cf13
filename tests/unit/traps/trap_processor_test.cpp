/*
 * Checks that a handled trap is appended to daily log files picked by sender and by UTC date. A
 * sender whose IP the lookup turns into a MAC address gets its own folder plus the common file,
 * and any other sender goes only to trap/others. The fixture joins a TrapProcessor to a
 * TrapLogWriter over a temporary directory and collects the writer's failures by path. Each test
 * calls handle, then flushes the writer before reading files. EastOfUtc makes the local and UTC
 * dates differ, so the file name can be seen to follow the UTC date while the record's Time line
 * is local.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "traps/trap_log_layout.h"
#include "traps/trap_processor.h"

namespace quenda {
namespace {

// 2026-12-11 15:30:00 UTC, which is 00:30 on 12 December nine hours east of UTC.
constexpr std::time_t kHalfPastMidnightEast = 1797003000;

// Runs the test nine hours east of UTC and puts the zone back afterwards.
class EastOfUtc final {
public:
    // POSIX TZ strings give the offset west of UTC, so XST-9 means nine hours east; tzset makes
    // the C library read TZ again so later local-time conversions use it.
    EastOfUtc()
    {
        // An unset TZ is kept as an empty optional, so the destructor removes TZ instead of
        // setting it to an empty string.
        if (const char* zone = std::getenv("TZ"))
            m_previous = zone;
        ::setenv("TZ", "XST-9", 1);
        ::tzset();
    }
    ~EastOfUtc()
    {
        if (m_previous)
            ::setenv("TZ", m_previous->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // TZ as it was before the test, or nullopt when it was unset.
    std::optional<std::string> m_previous;
};

// Error status 0 and two bindings: 100 uptime ticks, which the record shows as 0:00:01.00, and a
// trap OID shown as Link Down.
TrapMessage linkDownFrom(const std::string& source)
{
    return {source,
            0,
            {{"1.3.6.1.2.1.1.3.0", unsignedValue(SmiSyntax::TimeTicks, 100)},
             {"1.3.6.1.6.3.1.1.4.1.0", oidValue("1.3.6.1.6.3.1.1.5.3")}}};
}

const std::string kLinkDownRecord = " \r\n[ Trap-V2 ]\r\n"
                                    "IP : 127.0.0.5\r\n"
                                    "SysUpTime : 0:00:01.00\r\n"
                                    "TrapOID : Link Down\r\n"
                                    "Time : Sat Dec 12 00:30:00 2026 \r\n";

class TrapLogging : public ::testing::Test {
protected:
    std::vector<std::string> m_failures;
    test::TempDir m_dir;
    // Each failed write is recorded by relative path, so a test can count how often one path was
    // reported.
    TrapLogWriter m_writer{m_dir.path(), [this](const std::string& path, LogFailure) { m_failures.push_back(path); }};
    TrapProcessor m_processor{m_writer, [](const std::string& ip) -> std::optional<std::string> {
                                  if (ip == "127.0.0.5")
                                      return "00:90:e8:00:00:05";
                                  return std::nullopt;
                              }};
};

TEST_F(TrapLogging, KnownSenderGoesToItsFolderAndTheCommonFileUnderTheUtcDate)
{
    EastOfUtc zone;
    // Locally it is already 12 December, yet both files are named for the UTC date 20261211.
    const TrapDecoding decoding = m_processor.handle(linkDownFrom("127.0.0.5"), kHalfPastMidnightEast);
    m_writer.flush();
    ASSERT_TRUE(decoding.record);
    EXPECT_EQ(m_dir.read("trap/00-90-e8-00-00-05/20261211.txt"), kLinkDownRecord);
    EXPECT_EQ(m_dir.read("trap/20261211.txt"), kLinkDownRecord);
    EXPECT_FALSE(m_dir.exists("trap/others"));
    EXPECT_FALSE(m_dir.exists("trap/20261212.txt"));
}

TEST_F(TrapLogging, UnknownSenderGoesOnlyToOthers)
{
    EastOfUtc zone;
    m_processor.handle(linkDownFrom("127.0.0.6"), kHalfPastMidnightEast);
    m_processor.handle(linkDownFrom("127.0.0.6"), kHalfPastMidnightEast + 1);
    m_writer.flush();
    const std::string text = m_dir.read("trap/others/20261211.txt");
    EXPECT_EQ(text.rfind(" \r\n[ Trap-V2 ]\r\nIP : 127.0.0.6\r\n", 0), 0u);
    EXPECT_NE(text.find("Time : Sat Dec 12 00:30:01 2026 \r\n"), std::string::npos);
    // Two records of equal length, the second one second later, make the file exactly twice the
    // known record's size.
    EXPECT_EQ(text.size(), 2 * kLinkDownRecord.size());
    EXPECT_FALSE(m_dir.exists("trap/20261211.txt"));
}

TEST_F(TrapLogging, FilesAreAppendedNeverTruncatedAndFollowTheDay)
{
    EastOfUtc zone;
    // Text already in the file must still open it, which shows the log is appended rather than
    // rewritten.
    m_dir.write("trap/others/20261211.txt", "earlier\r\n");
    m_processor.handle(linkDownFrom("127.0.0.6"), kHalfPastMidnightEast);
    // Nine hours later is 00:30 UTC on 12 December, so this record opens the next daily file while
    // its Time line shows local 09:30.
    m_processor.handle(linkDownFrom("127.0.0.6"), kHalfPastMidnightEast + 9 * 3600);
    m_writer.flush();
    EXPECT_EQ(m_dir.read("trap/others/20261211.txt").substr(0, 12), "earlier\r\n \r\n");
    EXPECT_NE(m_dir.read("trap/others/20261212.txt").find("Time : Sat Dec 12 09:30:00 2026 "), std::string::npos);
}

TEST_F(TrapLogging, AFileThatCannotBeOpenedIsReportedOnceAndTheOtherIsStillWritten)
{
    EastOfUtc zone;
    // A plain file takes the device folder's path, so only the device file cannot be created.
    m_dir.write("trap/00-90-e8-00-00-05", "a file where the device folder belongs");
    m_processor.handle(linkDownFrom("127.0.0.5"), kHalfPastMidnightEast);
    m_processor.handle(linkDownFrom("127.0.0.5"), kHalfPastMidnightEast);
    m_writer.flush();
    // Two traps fail on the same path, yet the failure is reported once.
    EXPECT_EQ(m_failures, std::vector<std::string>{"trap/00-90-e8-00-00-05/20261211.txt"});
    EXPECT_EQ(m_dir.read("trap/20261211.txt"), kLinkDownRecord + kLinkDownRecord);
}

TEST_F(TrapLogging, RefusedTrapsAreNotLogged)
{
    TrapMessage message = linkDownFrom("127.0.0.5");
    message.errorStatus = 2;
    // A nonzero error status refuses the trap, and a refused trap writes nothing, not even the
    // trap folder.
    EXPECT_EQ(m_processor.handle(message, kHalfPastMidnightEast).refusal, "SNMP Error");
    m_writer.flush();
    EXPECT_FALSE(m_dir.exists("trap"));
}

TEST(TrapLogLayout, FolderAndFileNames)
{
    std::tm date{};
    date.tm_year = 2027 - 1900;
    date.tm_mon = 0;
    date.tm_mday = 3;
    // tm_mon counts from 0, so month 0 and day 3 become 01 and 03 in 20270103.
    EXPECT_EQ(dailyLogFileName(date), "20270103.txt");
    // Colons in the MAC become dashes in the folder name, and the device file is listed before the
    // common file.
    EXPECT_EQ(trapLogFiles(std::string("00:11:22:33:44:55"), date),
              (std::vector<std::string>{"trap/00-11-22-33-44-55/20270103.txt", "trap/20270103.txt"}));
    EXPECT_EQ(trapLogFiles(std::nullopt, date), std::vector<std::string>{"trap/others/20270103.txt"});
}

}  // namespace
}  // namespace quenda
