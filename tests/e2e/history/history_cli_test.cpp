// What the command line leaves in the history of its working folder, end to end against
// virtual devices inside the test's own network namespace: sets and loads with every
// parameter's old and new value, credentials changed without their values, reboots, memos and
// devices added, read back with `quenda history` (text, JSON, CSV and filters) by later runs.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "e2e/management/cli_fleet_test.h"
#include "history/history_recorder.h"

namespace quenda {
namespace {

using test::ProgramResult;

// The virtual devices for CliFleetTest, which the tests name little and twin. The tests log in to
// little with the admin and pw of its ! tokens and pass twin a and b.
const QStringList kFleet{
    "127.0.3.1 00:90:e8:20:00:01 03 2.1 1 !user=admin !password=pw little",
    "127.0.3.4 00:90:e8:20:00:04 03 2.1 1 twin",
};
// Lower case, as the mac field of the JSON gives it back. The text test passes the upper-case
// form, so the device filter is seen to take either.
const QString kLittle = "00:90:e8:20:00:01";
const QString kTwin = "00:90:e8:20:00:04";

class HistoryCli : public test::CliFleetTest {
protected:
    // The base's set-up probes and adds both devices, so each test starts with one added event per
    // device in the history.
    HistoryCli() : CliFleetTest(kFleet) {}

    // Runs `quenda history` with the given filters and --json, and returns the events array,
    // newest first. A failed run or unparsable output is recorded as a test failure and yields an
    // empty array, since an empty document has no object.
    QJsonArray events(QStringList arguments)
    {
        arguments.prepend("history");
        arguments << "--json";
        const ProgramResult result = quenda(arguments);
        EXPECT_EQ(result.status, 0) << result.err.toStdString();
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(result.out.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << result.out.toStdString();
        return document.object().value("events").toArray();
    }

    // The value column of the get line of that identifier.
    QString valueOf(const ProgramResult& get, const QString& identifier)
    {
        // Get lines are identifier, class, parameter and value. Section 3 takes everything from
        // the fourth field to the end, so "5.1.2\tSerial\tBaud Rate\t19200" gives "19200".
        for (const QString& line : get.out.split('\n'))
            if (line.startsWith(identifier + "\t"))
                return line.section('\t', 3);
        // A non-fatal failure followed by an empty value, so the comparisons that use it fail too
        // instead of the test stopping here.
        ADD_FAILURE() << "no line " << identifier.toStdString();
        return {};
    }

    // Everything the database files hold, as bytes.
    QByteArray databaseBytes()
    {
        QByteArray bytes;
        // SQLite in write-ahead mode may keep recent writes in the -wal and -shm files, so all
        // three are read. A file that does not exist is skipped.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            QFile file(QString::fromStdString(dir.file(std::string("history.sqlite") + suffix)));
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll();
        }
        return bytes;
    }
};

TEST_F(HistoryCli, SetLeavesOneEventWithEveryParameterOldAndNewValue)
{
    // The values before the set, read with a get, which leaves no history of its own.
    const ProgramResult before = quenda({"get", "twin", "--class", "5", "--user", "a", "--password", "b"});
    ASSERT_EQ(before.status, 0) << before.err.toStdString();
    // --yes answers the confirmation, as the test has no terminal.
    const ProgramResult set = quenda({"set", "twin", "5.1.2=19200", "5.1.1=Line1", "--user", "a", "--password", "b",
                                      "--yes"});
    ASSERT_EQ(set.status, 0) << set.err.toStdString();
    const ProgramResult after = quenda({"get", "twin", "--class", "5", "--user", "a", "--password", "b"});
    ASSERT_EQ(after.status, 0) << after.err.toStdString();

    // The device's whole history: added by the probe of the set-up, then the set (the gets
    // leave nothing).
    const QJsonArray all = events({"twin"});
    // Newest first: the set is at 0 and the added event of the set-up is at 1.
    ASSERT_EQ(all.size(), 2) << QJsonDocument(all).toJson().toStdString();
    EXPECT_EQ(all.at(1).toObject().value("kind").toString(), "added");
    const QJsonObject event = all.at(0).toObject();
    EXPECT_EQ(event.value("kind").toString(), "set");
    EXPECT_EQ(event.value("mac").toString(), kTwin);
    EXPECT_EQ(event.value("user").toString().toStdString(), HistoryRecorder::currentUser());
    EXPECT_EQ(event.value("summary").toString(), "2 parameters changed");
    // The time must be ISO 8601 with milliseconds, in UTC, and within a minute of now.
    const QDateTime time = QDateTime::fromString(event.value("time").toString(), Qt::ISODateWithMs);
    EXPECT_EQ(time.timeSpec(), Qt::UTC);
    EXPECT_LE(qAbs(time.msecsTo(QDateTime::currentDateTimeUtc())), 60'000);

    const QJsonArray changes = event.value("details").toObject().value("changes").toArray();
    ASSERT_EQ(changes.size(), 2);
    struct Expected {
        QString id;
        QString parameter;
    };
    // The changes come ordered by identifier, 5.1.1 before 5.1.2, although the set named them the
    // other way round.
    const Expected expected[] = {{"5.1.1", "Port Alias"}, {"5.1.2", "Baud Rate"}};
    for (int i = 0; i < 2; ++i) {
        const QJsonObject change = changes.at(i).toObject();
        const QString& id = expected[i].id;
        EXPECT_EQ(change.value("id").toString(), id);
        EXPECT_EQ(change.value("parameter").toString(), expected[i].parameter);
        EXPECT_EQ(change.value("old").toString(), valueOf(before, id)) << id.toStdString();
        EXPECT_EQ(change.value("new").toString(), valueOf(after, id)) << id.toStdString();
        // Without this check, the old and new comparisons could pass on a set that changed
        // nothing.
        EXPECT_NE(change.value("old").toString(), change.value("new").toString()) << id.toStdString();
    }

    // The text form: the event's line, then one line per change.
    const ProgramResult text = quenda({"history", kTwin.toUpper()});
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
    // The set's line, one line for each of its two changes, then the added event's line: four in
    // all.
    const QStringList lines = text.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << text.out.toStdString();
    // Field 0, the time, is left out because it differs on each run.
    EXPECT_EQ(lines[0].section('\t', 1), kTwin + "\tset\t" + QString::fromStdString(HistoryRecorder::currentUser()) +
                                             "\t2 parameters changed");
    // lines[1] is the Port Alias change. Each change line starts with a tab and reads "parameter:
    // old -> new".
    EXPECT_EQ(lines[2], "\tBaud Rate: " + valueOf(before, "5.1.2") + " -> " + valueOf(after, "5.1.2"));
}

TEST_F(HistoryCli, CredentialChangeIsRecordedWithoutTheCredentials)
{
    // 2.1.2 and 2.1.1 hold credential values, while 5.1.1 is an ordinary parameter, so the event
    // has one of each kind of change.
    const ProgramResult set = quenda({"set", "little", "2.1.2=fresh-secret", "2.1.1=operator-name", "5.1.1=Desk",
                                      "--user", "admin", "--password", "pw", "--yes"});
    ASSERT_EQ(set.status, 0) << set.err.toStdString();
    const QJsonArray all = events({"little", "--kind", "set"});
    ASSERT_EQ(all.size(), 1);
    const QJsonObject event = all.at(0).toObject();
    // The summary names only the ordinary change, with its old value Port 1, and marks the
    // credentials without their values.
    EXPECT_EQ(event.value("summary").toString(), "Port Alias: Port 1 -> Desk; credentials changed");
    const QJsonObject details = event.value("details").toObject();
    EXPECT_TRUE(details.value("credentialsChanged").toBool());
    const QJsonArray changes = details.value("changes").toArray();
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.at(0).toObject().value("id").toString(), "5.1.1");

    // Neither the raw database files nor the CSV export may hold either credential value anywhere.
    const QByteArray stored = databaseBytes();
    ASSERT_FALSE(stored.isEmpty());
    for (const char* secret : {"fresh-secret", "operator-name"}) {
        EXPECT_FALSE(stored.contains(secret)) << secret;
        EXPECT_FALSE(quenda({"history", "--csv"}).out.contains(secret)) << secret;
    }
}

TEST_F(HistoryCli, LoadRebootMemoAndAddAreTheirOwnKindsAndFilter)
{
    // Saving first keeps twin's earlier 5.1.9. After the set to 4101, the load writes that value
    // back, and the history shows it as a change from 4101.
    ASSERT_EQ(quenda({"save", "twin", "twin.CNF", "--user", "a", "--password", "b"}).status, 0);
    ASSERT_EQ(quenda({"set", "twin", "5.1.9=4101", "--user", "a", "--password", "b", "--yes"}).status, 0);
    // Loading the saved file writes the old value back.
    const ProgramResult load = quenda({"load", "twin", "twin.CNF", "--user", "a", "--password", "b", "--yes"});
    ASSERT_EQ(load.status, 0) << load.err.toStdString();
    ASSERT_EQ(quenda({"reboot", "twin", "--user", "a", "--password", "b", "--yes"}).status, 0);
    ASSERT_EQ(quenda({"memo", "twin", "--set", "rack 4"}).status, 0);

    const QJsonArray loads = events({"twin", "--kind", "load"});
    ASSERT_EQ(loads.size(), 1);
    const QJsonObject loaded = loads.at(0).toObject();
    const QJsonArray changes = loaded.value("details").toObject().value("changes").toArray();
    ASSERT_EQ(changes.size(), 1) << QJsonDocument(loaded).toJson().toStdString();
    EXPECT_EQ(changes.at(0).toObject().value("old").toString(), "4101");
    EXPECT_NE(changes.at(0).toObject().value("new").toString(), "4101");
    // "Loaded twin.CNF" is 15 characters; the rest of the summary is not checked.
    EXPECT_EQ(loaded.value("summary").toString().left(15), "Loaded twin.CNF");

    struct Case {
        QStringList filter;
        QStringList kinds;  // newest first
    };
    // Filters without a device take in both devices. A --since of tomorrow's date finds nothing,
    // and one of ten minutes ago, in ISO form, finds every event of twin.
    const Case cases[] = {
        {{"twin"}, {"memo", "reboot", "load", "set", "added"}},
        {{"twin", "--kind", "reboot"}, {"reboot"}},
        {{"--kind", "memo"}, {"memo"}},
        // Probe --add (in the set-up) added both devices.
        {{"--kind", "added"}, {"added", "added"}},
        {{"--since", QDateTime::currentDateTimeUtc().addDays(1).toString("yyyy-MM-dd")}, {}},
        {{"twin", "--since", QDateTime::currentDateTimeUtc().addSecs(-600).toString(Qt::ISODate)},
         {"memo", "reboot", "load", "set", "added"}},
    };
    for (const Case& c : cases) {
        QStringList kinds;
        for (const QJsonValue& event : events(c.filter))
            kinds << event.toObject().value("kind").toString();
        // The kinds are joined so that their order is compared as well as the kinds themselves.
        EXPECT_EQ(kinds.join(' ').toStdString(), c.kinds.join(' ').toStdString()) << c.filter.join(' ').toStdString();
    }
    const QJsonObject reboot = events({"twin", "--kind", "reboot"}).at(0).toObject();
    EXPECT_EQ(reboot.value("details").toObject().value("answer").toString(), "answered");
}

TEST_F(HistoryCli, BadFiltersAreUsageErrors)
{
    // An unknown kind, a --since that is not a date, two output formats, and two devices are each
    // a usage error with status 2.
    for (const QStringList& arguments : {QStringList{"history", "--kind", "sett"}, QStringList{"history", "--since", "yesterday"},
                                         QStringList{"history", "--json", "--csv"}, QStringList{"history", "a", "b"}}) {
        const ProgramResult result = quenda(arguments);
        EXPECT_EQ(result.status, 2) << arguments.join(' ').toStdString() << result.err.toStdString();
    }
}

}  // namespace
}  // namespace quenda
