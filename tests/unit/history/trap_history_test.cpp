// The history event of a trap: a short record is copied, a long one referred to by its daily
// log file and time line; the summary is the binding lines, cut to a bounded length. And the
// event that tells of a storm's traps that were only counted.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "history/trap_history.h"

namespace quenda {
namespace {

// Builds a record as a receiver would: a header, the sender's IP line, the binding lines and a
// Time line, CRLF-ended in text and kept apart in lines.
TrapRecord record(std::vector<std::string> bindings)
{
    TrapRecord r;
    r.text = " \r\n[ Trap-V2 ]\r\n";
    r.lines.push_back("IP : 127.0.0.9");
    for (std::string& line : bindings)
        r.lines.push_back(std::move(line));
    r.lines.push_back("Time : Sun Dec 13 15:00:00 2026 ");
    for (const std::string& line : r.lines)
        r.text += line + "\r\n";
    return r;
}

// Parses the event's details as JSON and fails the test on a parse error.
QJsonObject details(const HistoryEvent& event)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(event.details), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << event.details;
    return document.object();
}

TEST(TrapHistory, ShortAndLongRecords)
{
    // tm_year counts from 1900 and tm_mon from 0, so the log names read 20261213.
    std::tm day{};
    day.tm_year = 126;
    day.tm_mon = 11;
    day.tm_mday = 13;
    struct Case {
        const char* name;
        std::optional<std::string> sender;
        std::vector<std::string> bindings;
        std::string summary;
        std::string log;
        bool copied;
    };
    const std::string longLine(200, 'v');
    // The summary joins only the binding lines, with "; " between them; quotes and tabs are kept.
    // A known MAC names the log folder, with dashes for colons, and an unknown sender goes to
    // others. The long case's summary is cut to kTrapSummaryLength - 3 characters plus "...", and
    // its lines are not copied into the details.
    const Case cases[] = {
        {"known sender", std::string("00:90:e8:00:00:01"), {"Trap : Cold Start", "Port \"1\"\tup"},
         "Trap : Cold Start; Port \"1\"\tup", "trap/00-90-e8-00-00-01/20261213.txt", true},
        {"unknown sender", std::nullopt, {"Trap : Link Down"}, "Trap : Link Down", "trap/others/20261213.txt", true},
        {"long record", std::string("00:90:e8:00:00:01"), {longLine, longLine, longLine},
         longLine.substr(0, kTrapSummaryLength - 3) + "...", "trap/00-90-e8-00-00-01/20261213.txt", false},
    };
    for (const Case& c : cases) {
        const TrapRecord r = record(c.bindings);
        const HistoryEvent event = trapHistoryEvent(c.sender, r, day);
        // The receiver's cheap form, formatted by the writer, gives the same event.
        const std::time_t noon = timegm(&day) + 12 * 3600;
        HistoryEvent handed = trapTextEvent(c.sender, r.text, std::int64_t(noon) * 1000);
        EXPECT_TRUE(handed.trapText) << c.name;
        // formatTrapEvent turns the handed text event into the full one in place and clears
        // trapText.
        formatTrapEvent(handed);
        EXPECT_FALSE(handed.trapText) << c.name;
        EXPECT_EQ(handed.summary, event.summary) << c.name;
        EXPECT_EQ(handed.details, event.details) << c.name;
        EXPECT_EQ(handed.mac, event.mac) << c.name;
        EXPECT_EQ(event.kind, "trap") << c.name;
        EXPECT_EQ(event.mac, c.sender.value_or("")) << c.name;
        EXPECT_EQ(event.summary, c.summary) << c.name;
        EXPECT_LE(event.summary.size(), kTrapSummaryLength) << c.name;
        const QJsonObject object = details(event);
        EXPECT_EQ(object.value("log").toString().toStdString(), c.log) << c.name;
        // The time field holds the record's last line as it is, trailing blank included.
        EXPECT_EQ(object.value("time").toString().toStdString(), r.lines.back()) << c.name;
        EXPECT_EQ(object.contains("lines"), c.copied) << c.name;
        if (c.copied) {
            const QJsonArray lines = object.value("lines").toArray();
            ASSERT_EQ(lines.size(), qsizetype(r.lines.size())) << c.name;
            // Index 1 is the first binding, after the IP line.
            EXPECT_EQ(lines.at(1).toString().toStdString(), r.lines[1]) << c.name;
        }
    }
}

TEST(TrapHistory, JsonStringsEscapeWhatJsonRequires)
{
    // A quote, backslash, CR, LF, tab, the control byte 1 and a two-byte UTF-8 letter must all
    // survive a round trip through a JSON parser.
    const std::string raw = std::string("a\"b\\c\r\n\t") + char(1) + "é";
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString("{\"v\":" + jsonString(raw) + "}"));
    ASSERT_TRUE(document.isObject());
    EXPECT_EQ(document.object().value("v").toString().toStdString(), raw);
}

TEST(TrapBurstEvent, NamesTheSenderTheCountAndTheLog)
{
    // 2026-12-13 14:02:07.120 to .998 UTC.
    const std::int64_t first = 1'797'170'527'120;
    // 878 ms later, still within the same second.
    const std::int64_t last = first + 878;
    struct Case {
        const char* name;
        TrapBurst burst;
        std::optional<std::string> mac;
        std::string summary;
        std::string log;
    };
    // A count of one takes the singular. An empty senderIp marks the burst shared by senders
    // beyond the limit; it reads further senders and has no log path. The summary shows the first
    // trap's second in UTC.
    const Case cases[] = {
        {"known sender", {"127.0.0.5", 412, first, last}, std::string("00:90:e8:00:00:05"),
         "Burst: 412 more traps from 127.0.0.5 at 14:02:07 UTC (each one is in the trap log)",
         "trap/00-90-e8-00-00-05/20261213.txt"},
        {"unknown sender", {"127.0.0.5", 3, first, last}, std::nullopt,
         "Burst: 3 more traps from 127.0.0.5 at 14:02:07 UTC (each one is in the trap log)",
         "trap/others/20261213.txt"},
        {"one trap", {"127.0.0.5", 1, first, first}, std::nullopt,
         "Burst: 1 more trap from 127.0.0.5 at 14:02:07 UTC (each one is in the trap log)",
         "trap/others/20261213.txt"},
        {"further senders", {"", 9000, first, last}, std::nullopt,
         "Burst: 9000 more traps from further senders at 14:02:07 UTC (each one is in the trap log)", ""},
    };
    for (const Case& c : cases) {
        const HistoryEvent event = trapBurstEvent(c.burst, c.mac);
        EXPECT_EQ(event.kind, "trap") << c.name;
        EXPECT_EQ(event.mac, c.mac.value_or("")) << c.name;
        // The event is dated at the burst's last trap.
        EXPECT_EQ(event.timeMs, c.burst.lastMs) << c.name;
        EXPECT_EQ(event.summary, c.summary) << c.name;
        const QJsonObject object = details(event);
        EXPECT_EQ(object.value("traps").toInteger(), c.burst.count) << c.name;
        EXPECT_EQ(object.value("first").toString(), "14:02:07.120") << c.name;
        // Times keep their milliseconds; a one-trap burst has equal first and last times.
        EXPECT_EQ(object.value("last").toString(), c.burst.lastMs == last ? "14:02:07.998" : "14:02:07.120") << c.name;
        EXPECT_EQ(object.value("log").toString().toStdString(), c.log) << c.name;
        EXPECT_EQ(object.value("sender").toString().toStdString(), c.burst.senderIp) << c.name;
    }
}

}  // namespace
}  // namespace quenda
