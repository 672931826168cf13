// One configuration across several virtual devices from the command line: diff of two devices
// and of a device and a saved configuration, load of one file into many devices, and the JSON
// documents of get and diff, inside the test's own network namespace.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>

#include "cli_fleet_test.h"

namespace quenda {
namespace {

using test::ProgramResult;

// The five devices probed into the table before each test, in the header's field order. one, two
// and three share product 03 and firmware 2.1, so a save of one is expected to load into them;
// three differs from one only in its protocol field. other has product 01 and is expected to be
// refused as not matching. quiet carries !silent, and the tests expect connecting to it to fail.
const QStringList kFleet{
    "127.0.6.1 00:90:e8:60:00:01 03 2.1 1 one",
    "127.0.6.2 00:90:e8:60:00:02 03 2.1 1 two",
    "127.0.6.3 00:90:e8:60:00:03 03 2.1 2 three",
    "127.0.6.4 00:90:e8:60:00:04 01 2.1 1 other",
    "127.0.6.5 00:90:e8:60:00:05 03 2.1 1 !silent quiet",
};

// The constructor hands kFleet to CliFleetTest, whose SetUp starts the fleet and runs "probe
// --add" before any test body, so every device above is already in the table.
class FleetConfigurationCli : public test::CliFleetTest {
protected:
    FleetConfigurationCli() : CliFleetTest(kFleet) {}

    // Sets values on a device that has no credentials of its own, without the reboot.
    void set(const QString& device, const QStringList& assignments)
    {
        // The credentials are given on every call because these devices start with none kept, and
        // --yes keeps the command from stopping at its confirmation, which a load without it
        // reports as cancelled when there is no terminal.
        const ProgramResult result =
            quenda(QStringList{"set", device, "--user", "u", "--password", "p", "--yes"} + assignments);
        // ASSERT inside a void helper returns only from set itself: the failure is recorded, but
        // the calling test goes on with its next statement.
        ASSERT_EQ(result.status, 0) << result.err.toStdString();
    }

    // Builds the absolute path of a name inside the test's working directory, in the QString form
    // quenda's arguments take; the file need not exist, as the missing and no-such-folder cases
    // rely on.
    QString file(const char* name) const { return QString::fromStdString(dir.file(name)); }

    // The tab belongs to the prefix, so "5.1.2" matches "5.1.2\t..." but not "5.1.21\t...". An
    // empty string comes back when no row matches, so the comparison with the expected row fails
    // instead of the test crashing.
    static QString line(const ProgramResult& result, const QString& identifier)
    {
        for (const QString& text : result.out.split('\n'))
            if (text.startsWith(identifier + "\t"))
                return text;
        return {};
    }

    // The array named NAME of the object the document holds.
    static QJsonArray jsonArray(const ProgramResult& result, const QString& name)
    {
        // The whole standard output must parse as one JSON object. Failures use EXPECT, so the
        // array is still returned, empty if the member is missing or not an array, and callers
        // ASSERT on its size before indexing.
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(result.out.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n"
                                                         << result.out.toStdString();
        EXPECT_TRUE(document.isObject()) << result.out.toStdString();
        // keys() is sorted and lists every member, so comparing it with a one-item list also
        // rejects any extra top-level member.
        EXPECT_EQ(document.object().keys(), QStringList{name}) << result.out.toStdString();
        return document.object().value(name).toArray();
    }

};

// Rows come in identifier order, 2.1.3 before 5.1.2, not in the order the set gave them, and each
// holds identifier, parameter, the left device's value and the right one's.
TEST_F(FleetConfigurationCli, DiffOfTwoDevicesPrintsExactlyTheRowsThatDiffer)
{
    set("two", {"5.1.2=38400", "2.1.3=Enabled"});
    // The JSON diff below carries no credentials and is still expected to succeed, so it depends
    // on credentials kept by this and the earlier commands.
    const ProgramResult diff = quenda({"diff", "one", "two", "--user", "u", "--password", "p"});
    EXPECT_EQ(diff.status, 0) << diff.err.toStdString();
    EXPECT_EQ(diff.out, "2.1.3\tWeb Access\tDisabled\tEnabled\n"
                        "5.1.2\tBaud Rate\t9600  bps\t38400  bps\n");

    // The operands are swapped, so left holds two's values and right holds one's: Web Access is
    // Enabled on the left and Disabled on the right.
    const ProgramResult json = quenda({"diff", "two", "one", "--json"});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    const QJsonArray rows = jsonArray(json, "differences");
    ASSERT_EQ(rows.size(), 2) << json.out.toStdString();
    const QJsonObject web = rows[0].toObject();
    EXPECT_EQ(web.value("identifier").toString(), "2.1.3");
    EXPECT_EQ(web.value("parameter").toString(), "Web Access");
    EXPECT_EQ(web.value("left").toString(), "Enabled");
    EXPECT_EQ(web.value("right").toString(), "Disabled");
    // keys() is alphabetical, so this checks the exact set of four members, not their order in the
    // document.
    EXPECT_EQ(web.keys(), (QStringList{"identifier", "left", "parameter", "right"}));
    const QJsonObject baud = rows[1].toObject();
    EXPECT_EQ(baud.value("identifier").toString(), "5.1.2");
    EXPECT_EQ(baud.value("left").toString(), "38400  bps");
    EXPECT_EQ(baud.value("right").toString(), "9600  bps");

    // Names, addresses, MAC addresses and serial numbers always differ: they are not compared.
    const ProgramResult same = quenda({"diff", "one", "three", "--user", "u", "--password", "p"});
    EXPECT_EQ(same.status, 0) << same.err.toStdString();
    // one and three differ in their fleet lines only in protocol, name, address and MAC, so an
    // empty output shows none of these reach the comparison.
    EXPECT_EQ(same.out, "");
}

// The device stays on the left and the file on the right: after the set, Local TCP Port reads 4100
// on the device against 4001 saved.
TEST_F(FleetConfigurationCli, DiffAgainstASavedConfiguration)
{
    ASSERT_EQ(quenda({"save", "one", file("one.CNF"), "--user", "u", "--password", "p"}).status, 0);
    const ProgramResult unchanged = quenda({"diff", "one", file("one.CNF")});
    EXPECT_EQ(unchanged.status, 0) << unchanged.err.toStdString();
    EXPECT_EQ(unchanged.out, "") << "values with blanks (\"Port 1\", \"9600  bps\") compare as the file keeps them";

    set("one", {"5.1.1=Line A", "5.1.9=4100"});
    const ProgramResult changed = quenda({"diff", "one", file("one.CNF")});
    EXPECT_EQ(changed.status, 0) << changed.err.toStdString();
    EXPECT_EQ(changed.out.toStdString(), "5.1.1\tPort Alias\tLine A\tPort 1\n"
                                         "5.1.9\tLocal TCP Port\t4100\t4001\n");
}

// The folder does not exist, so the save cannot open its target; the expected exit status is 1 and
// stderr ends with the generic open error, then the path and the system's reason.
TEST_F(FleetConfigurationCli, SaveThatCannotWriteNamesTheFileAndTheReason)
{
    const QString target = file("no-such-folder/one.CNF");
    const ProgramResult result = quenda({"save", "one", target, "--user", "u", "--password", "p"});
    EXPECT_EQ(result.status, 1);
    // Only the end of stderr is pinned, so whatever the command prints before the failure is left
    // unchecked.
    EXPECT_TRUE(result.err.endsWith("[] File Open Error\nquenda: " + target + ": No such file or directory\n"))
        << result.err.toStdString();
}

// Every case must exit 1 with nothing on stdout, so no partial diff is printed before the refusal.
// one.CNF is saved first so the mismatch cases have a real file of product 03.
TEST_F(FleetConfigurationCli, DiffRefusesWhatLoadRefuses)
{
    ASSERT_EQ(quenda({"save", "one", file("one.CNF"), "--user", "u", "--password", "p"}).status, 0);
    dir.write("broken.CNF", "not a saved configuration");
    struct Case {
        QStringList arguments;
        const char* message;
    };
    // The same mismatch message covers a device of another product, a file compared with a device
    // of another product, and a file that is no saved configuration at all; the quiet case fails
    // on connecting, and its message has no line end because contains matches fragments.
    const Case cases[] = {
        {{"diff", "one", "other"}, "[Error] Saved file not match. Wrong product id & version.\n"},
        {{"diff", "other", file("one.CNF"), "--user", "u", "--password", "p"},
         "[Error] Saved file not match. Wrong product id & version.\n"},
        {{"diff", "one", file("broken.CNF")}, "[Error] Saved file not match. Wrong product id & version.\n"},
        {{"diff", "one", file("missing.CNF")}, "[] File Open Error\n"},
        {{"diff", "one", "nobody"}, "[Error] No device nobody in the device table\n"},
        {{"diff", "one", "quiet", "--json", "--user", "u", "--password", "p"}, "Failed in connecting to [quiet : 127.0.6.5]"},
    };
    for (const Case& c : cases) {
        const ProgramResult result = quenda(c.arguments);
        EXPECT_EQ(result.status, 1) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        EXPECT_EQ(result.out, "") << c.arguments.join(' ').toStdString();
    }
}

// The load walks the devices in argument order and goes on after other is refused; stdout gets a
// table with one result per device, stderr a "position/total" progress line for each.
TEST_F(FleetConfigurationCli, LoadIntoManyDevicesGoesPastOneThatDoesNotMatch)
{
    set("one", {"5.1.2=38400", "2.1.3=Enabled"});
    // No credentials here: the set just above used them on one, and this save is expected to work
    // without them.
    ASSERT_EQ(quenda({"save", "one", file("one.CNF")}).status, 0);

    const ProgramResult load =
        quenda({"load", file("one.CNF"), "two", "other", "three", "--user", "u", "--password", "p", "--yes"});
    // One device not matching is enough for exit status 1, even though two of the three were
    // written.
    EXPECT_EQ(load.status, 1);
    EXPECT_EQ(load.out, "device\tresult\n"
                        "two\twritten\n"
                        "other\tnot matching\n"
                        "three\twritten\n");
    EXPECT_TRUE(load.err.contains("\n1/3 two written\n")) << load.err.toStdString();
    EXPECT_TRUE(load.err.contains("[Error] Saved file not match. Wrong product id & version.\n2/3 other not matching\n"))
        << load.err.toStdString();
    EXPECT_TRUE(load.err.endsWith("\n3/3 three written\n")) << load.err.toStdString();

    // In this form each written device takes the saved values yet keeps its own Device Name and
    // address, checked below for three's IP address.
    for (const char* device : {"two", "three"}) {
        const ProgramResult get = quenda({"get", device});
        ASSERT_EQ(get.status, 0) << device << ": " << get.err.toStdString();
        EXPECT_EQ(line(get, "5.1.2"), "5.1.2\tSerial Port/1\tBaud Rate\t38400  bps") << device;
        EXPECT_EQ(line(get, "2.1.3"), "2.1.3\tAdministration\tWeb Access\tEnabled") << device;
        EXPECT_EQ(line(get, "1.1.3"), QString("1.1.3\tSystem\tDevice Name\t") + device) << "each keeps its name";
    }
    EXPECT_EQ(line(quenda({"get", "three"}), "3.1.2"), "3.1.2\tNetwork\tIP Address\t127.0.6.3")
        << "and its address";
    // other was refused, so it still reports the 9600 bps that two and three had before the load.
    EXPECT_EQ(line(quenda({"get", "other", "--user", "u", "--password", "p"}), "5.1.2"),
              "5.1.2\tSerial Port/1\tBaud Rate\t9600  bps");
}

TEST_F(FleetConfigurationCli, LoadIntoManyDevicesNamesEveryKindOfFailure)
{
    ASSERT_EQ(quenda({"save", "one", file("one.CNF"), "--user", "u", "--password", "p"}).status, 0);
    // quiet is refused here rather than timing out, so a device without credentials is turned away
    // before any reply is awaited; nobody, which is not in the table, is reported as not found and
    // the load moves on to two.
    const ProgramResult load = quenda({"load", file("one.CNF"), "quiet", "nobody", "two"});
    EXPECT_EQ(load.status, 1);
    EXPECT_EQ(load.out, "device\tresult\n"
                        "quiet\trefused\n"
                        "nobody\tnot found\n"
                        "two\trefused\n")
        << "without --user and a password, devices without stored credentials are refused";

    // With credentials, quiet gets past the refusal and the result becomes time-out.
    const ProgramResult timedOut = quenda({"load", file("one.CNF"), "quiet", "--user", "u", "--password", "p"});
    EXPECT_EQ(timedOut.status, 1);
    EXPECT_EQ(timedOut.out, "device\tresult\nquiet\ttime-out\n");

    // Without --yes and with no terminal the confirmation cannot be asked, so the device is
    // reported as cancelled and the status is 1.
    const ProgramResult unconfirmed = quenda({"load", file("one.CNF"), "two", "--user", "u", "--password", "p"});
    EXPECT_EQ(unconfirmed.status, 1);
    EXPECT_EQ(unconfirmed.out, "device\tresult\ntwo\tcancelled\n");
    EXPECT_TRUE(unconfirmed.err.contains("quenda: no terminal: use --yes\n1/1 two cancelled\n"))
        << unconfirmed.err.toStdString();

    // A file that cannot be opened stops the load before any device: nothing on stdout, not even
    // the header row.
    const ProgramResult missing = quenda({"load", file("missing.cnf"), "two"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "[] File Open Error\nquenda: " + file("missing.cnf") + ": No such file or directory\n");
    EXPECT_EQ(missing.out, "");

    // Usage errors exit with 2, apart from the 1 of failed operations.
    const ProgramResult usage = quenda({"load", file("one.CNF")});
    EXPECT_EQ(usage.status, 2);
    EXPECT_TRUE(usage.err.contains("load FILE.CNF needs at least one DEVICE")) << usage.err.toStdString();
}

TEST_F(FleetConfigurationCli, GetJsonHoldsTheRowsOfTheTextOutput)
{
    const ProgramResult text = quenda({"get", "one", "--user", "u", "--password", "p"});
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
    const ProgramResult json = quenda({"get", "one", "--json"});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    // SkipEmptyParts drops the empty piece after the final newline, so the line count can equal
    // the number of JSON rows.
    const QStringList lines = text.out.split('\n', Qt::SkipEmptyParts);
    const QJsonArray rows = jsonArray(json, "configuration");
    ASSERT_EQ(rows.size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Text fields run identifier, class, parameter, value; the JSON row names each of them.
        const QStringList fields = lines[i].split('\t');
        const QJsonObject row = rows[i].toObject();
        EXPECT_EQ(row.keys(), (QStringList{"class", "identifier", "parameter", "value"}));
        EXPECT_EQ(row.value("identifier").toString(), fields[0]);
        EXPECT_EQ(row.value("class").toString(), fields[1]);
        EXPECT_EQ(row.value("parameter").toString(), fields[2]);
        EXPECT_EQ(row.value("value").toString(), fields[3]) << fields[0].toStdString();
    }
    // The third row is expected to be the Device Name, so its value is the fleet name "one".
    EXPECT_EQ(rows[2].toObject().value("value").toString(), "one");

    // A failed read writes no JSON document at all, not even an empty array.
    const ProgramResult failed = quenda({"get", "quiet", "--json", "--user", "u", "--password", "p"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "") << "nothing read, no document";
}

}  // namespace
}  // namespace quenda
