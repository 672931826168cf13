// quenda sweep against a fleet of 200 virtual devices, and the --json documents of the device
// commands read back with a JSON parser, inside a network namespace.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <regex>
#include <set>

#include "support/discovery_fleet.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

class SweepPrograms : public ::testing::Test {
protected:
    // The command line is built as "--dir PATH" followed by the given arguments.
    test::ProgramResult quenda(QStringList arguments)
    {
        arguments.prepend(QString::fromStdString(m_dir.path()));
        arguments.prepend("--dir");
        return test::runProgram("quenda", arguments);
    }

    // The devices of a --json document; fails the test when stdout is not one JSON object.
    static QJsonArray devicesIn(const test::ProgramResult& run)
    {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n"
                                                         << run.out.toStdString();
        EXPECT_TRUE(document.isObject());
        // A missing "devices" key gives an empty array, so the emptiness checks below also hold in
        // that case.
        return document.object().value("devices").toArray();
    }

    test::TempDir m_dir;
    test::VirtualFleet m_devsim;
};

TEST_F(SweepPrograms, ASweepOfARangeHoldingTwoHundredDevicesListsAndAddsAllOfThem)
{
    // --generate puts the devices at 127.1.0.1 upward; the /22 holds 1024 addresses.
    ASSERT_TRUE(m_devsim.start({.failOnMalformed = true, .options = {"--generate", "200"}}));
    const auto run = quenda({"sweep", "127.1.0.0/22", "--add"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 200);
    std::set<QString> addresses;
    for (const QString& line : lines) {
        const QStringList fields = line.split('\t');
        // Sweep rows have nine fields, one fewer than probe rows, which end with the interface.
        ASSERT_EQ(fields.size(), 9) << line.toStdString();
        addresses.insert(fields[1]);
        EXPECT_EQ(fields[0], "sim-" + fields[1].section('.', 3));
        EXPECT_EQ(fields[7], "Quick");
        EXPECT_EQ(fields[8], "STATUS_EMPTY_ID");
    }
    // The set removes duplicates, so 200 entries means no address was listed twice.
    EXPECT_EQ(addresses.size(), 200u);
    EXPECT_TRUE(addresses.count("127.1.0.1") && addresses.count("127.1.0.200"));
    EXPECT_TRUE(lines.contains("sim-7\t127.1.0.7\t02:51:00:00:00:07\t55\t1.3\t2\t\tQuick\tSTATUS_EMPTY_ID"));
    // Standard error is no terminal: only the status lines, no progress.
    EXPECT_EQ(run.err.toStdString(), "Probing...\n1024 of 1024 addresses probed, 200 devices found\n"
                                     "200 devices probed successfully : \n200 devices added successfully : \n");
    const std::string file = m_dir.read("Registration.txt");
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 200);
    // The MAC ends in the device number in hex: 200 is c8, and 7 is 07 as in the row above.
    EXPECT_NE(file.find("sim-200 127.1.0.200 02:51:00:00:00:c8 93 1.3 2 Quick STATUS_EMPTY_ID\n"), std::string::npos);

    // Bad ranges are bad usage, with the parser's message.
    const auto reversed = quenda({"sweep", "127.1.0.9-127.1.0.1"});
    EXPECT_EQ(reversed.status, 2);
    EXPECT_TRUE(reversed.err.startsWith(
        "quenda sweep: reversed range \"127.1.0.9-127.1.0.1\": 127.1.0.9 comes after 127.1.0.1\n"))
        << reversed.err.toStdString();
    // A /16 holds 65536 addresses, which is above the 4096 limit, so this is a usage error.
    const auto tooMany = quenda({"sweep", "127.0.0.0/16"});
    EXPECT_EQ(tooMany.status, 2);
    EXPECT_NE(tooMany.err.indexOf("holds 65536, at most 4096 are swept at once"), -1) << tooMany.err.toStdString();
    EXPECT_EQ(m_devsim.stop(), 0) << m_devsim.errorOutput();
}

// Standard error on a pseudo-terminal in raw mode: the progress line is rewritten in place,
// cleared for the final lines; standard output keeps only the device lines.
TEST_F(SweepPrograms, OnATerminalSweepShowsItsProgressOnStderr)
{
    // failOnMalformed is not set here, so only the progress output is under test.
    ASSERT_TRUE(m_devsim.start({.options = {"--generate", "20"}}));
    const test::TerminalRunResult run =
        test::runWithTerminalStderr("quenda", {"--dir", QString::fromStdString(m_dir.path()), "sweep", "127.1.0.0/24"});
    ASSERT_NE(run.status, -1) << "the program did not end";
    const std::string& err = run.terminal;

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.count('\n'), 20);
    EXPECT_EQ(run.pipedErr, "");
    // The \r shows that the progress line is rewritten in place and never scrolls.
    EXPECT_TRUE(std::regex_search(err, std::regex("\r[0-9]+ of 256 addresses probed, [0-9]+ devices? found"))) << err;
    EXPECT_NE(err.find(" s left, 20 answers"), std::string::npos) << err;
    EXPECT_TRUE(std::regex_search(
        err, std::regex("answers *\r +\r256 of 256 addresses probed, 20 devices found\n20 devices probed successfully : \n$")))
        << err;
    EXPECT_EQ(m_devsim.stop(), 0) << m_devsim.errorOutput();
}

TEST_F(SweepPrograms, JsonDocumentsOfSweepProbeQuickAndListHoldTheDeviceFields)
{
    // The discovery fleet plus a device whose name needs escaping in JSON.
    test::FleetRun fleet = test::discoveryFleet();
    fleet.devices << "127.0.6.1 00:90:e8:00:00:61 02 2.1 2 Rack \"7\", east \\ up";
    ASSERT_TRUE(m_devsim.start(fleet));

    const auto sweep = quenda({"sweep", "127.0.4.1-127.0.4.3", "--json", "--add"});
    EXPECT_EQ(sweep.status, 0) << sweep.err.toStdString();
    const QJsonArray swept = devicesIn(sweep);
    ASSERT_EQ(swept.size(), 3);
    const QJsonObject first = swept[0].toObject();
    // keys() returns the keys sorted, so this also checks that there are exactly ten fields.
    EXPECT_EQ(first.keys(), (QStringList{"firmware", "interface", "ip", "mac", "name", "portCount", "productId",
                                         "protocolVersion", "searchType", "status"}));
    EXPECT_EQ(first["interface"].toString(), "");
    EXPECT_EQ(first["name"].toString(), "Lab_Rack_1");
    EXPECT_EQ(first["ip"].toString(), "127.0.4.1");
    EXPECT_EQ(first["mac"].toString(), "00:90:e8:00:00:01");
    EXPECT_EQ(first["productId"].toString(), "07");
    EXPECT_EQ(first["firmware"].toString(), "1.2");
    EXPECT_EQ(first["protocolVersion"].toInt(), 1);
    // A Quick row has no port count, so portCount is JSON null rather than 0.
    EXPECT_TRUE(first["portCount"].isNull());
    EXPECT_EQ(first["searchType"].toString(), "Quick");
    EXPECT_EQ(first["status"].toString(), "STATUS_EMPTY_ID");
    EXPECT_EQ(swept[1].toObject()["name"].toString(), "anonymous device");
    EXPECT_EQ(swept[1].toObject()["protocolVersion"].toInt(), 2);
    EXPECT_EQ(swept[2].toObject()["ip"].toString(), "127.0.4.3");
    // The JSON goes only to stdout.
    EXPECT_FALSE(sweep.err.contains('{'));

    const auto quick = quenda({"quick", "127.0.6.1", "--json"});
    EXPECT_EQ(quick.status, 0) << quick.err.toStdString();
    const QJsonArray quickDevices = devicesIn(quick);
    ASSERT_EQ(quickDevices.size(), 1);
    EXPECT_EQ(quickDevices[0].toObject()["name"].toString(), "Rack \"7\", east \\ up");
    EXPECT_EQ(quickDevices[0].toObject()["productId"].toString(), "02");
    EXPECT_TRUE(quickDevices[0].toObject()["portCount"].isNull()) << "a Quick Connect row has no port count";

    // Even when nothing answers, stdout is still one JSON object holding an empty devices array.
    const auto nothing = quenda({"quick", "127.0.6.9", "--json"});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_TRUE(devicesIn(nothing).isEmpty());

    const auto probe = quenda({"probe", "--json"});
    EXPECT_EQ(probe.status, 0) << probe.err.toStdString();
    const QJsonArray probed = devicesIn(probe);
    // The five rows are the fleet's four devices plus the one added in this test.
    ASSERT_EQ(probed.size(), 5);
    // The devices added by the sweep are in the table: their status comes from it.
    EXPECT_EQ(probed[0].toObject()["searchType"].toString(), "probe");
    // Blanks become "_" in the table, while the quotes and the backslash are kept.
    EXPECT_EQ(probed[4].toObject()["name"].toString(), "Rack_\"7\",_east_\\_up");
    EXPECT_EQ(probed[4].toObject()["portCount"].toInt(), 2);

    const auto list = quenda({"list", "--json"});
    EXPECT_EQ(list.status, 0);
    const QJsonArray listed = devicesIn(list);
    // Only the sweep used --add, so the table holds its three devices. The quick and probe runs
    // added none.
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed[2].toObject()["name"].toString(), "x");
    EXPECT_EQ(listed[2].toObject()["mac"].toString(), "00:90:e8:00:00:03");
    EXPECT_EQ(listed[2].toObject()["productId"].toString(), "49");
    EXPECT_EQ(listed[2].toObject()["firmware"].toString(), "0.9");
    EXPECT_EQ(listed[2].toObject()["searchType"].toString(), "Quick");
    EXPECT_EQ(m_devsim.stop(), 0) << m_devsim.errorOutput();
}

}  // namespace
}  // namespace quenda
