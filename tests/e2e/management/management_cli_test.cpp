// The command line managing virtual devices end to end, inside the test's own network
// namespace: probe, get, set with its follow-ups and the reboot, refusals, time-outs and saved
// configurations. The fleet checks every request it receives and fails the test on any
// malformed one.
#include <gtest/gtest.h>

#include <QFile>

#include <filesystem>
#include <functional>

#include "cli_fleet_test.h"

namespace quenda {
namespace {

using test::ProgramResult;

// The seven devices probed before each test. little is given its own user admin and password pw,
// so other credentials are refused. twin shares its product 03 and firmware 2.1, so little's save
// loads into it, while other (product 01) does not. big uses protocol 2, wide is the eight-port
// model of the port tests and carries !reboot=0, quiet is expected to time out and unknown-model's
// product 77 is expected to be unsupported.
const QStringList kFleet{
    "127.0.3.1 00:90:e8:20:00:01 03 2.1 1 !user=admin !password=pw little",
    "127.0.3.2 00:90:e8:20:00:02 50 1.4 2 big",
    "127.0.3.3 00:90:e8:20:00:03 03 2.1 1 !silent quiet",
    "127.0.3.4 00:90:e8:20:00:04 03 2.1 1 twin",
    "127.0.3.5 00:90:e8:20:00:05 01 2.1 1 other",
    "127.0.3.6 00:90:e8:20:00:06 93 1.3 2 !reboot=0 wide",
    "127.0.3.7 00:90:e8:20:00:07 77 2.1 1 unknown-model",
};

// Same setup as the fleet configuration tests: the constructor passes kFleet, and SetUp has probed
// every device before a test runs.
class ManagementCli : public test::CliFleetTest {
protected:
    ManagementCli() : CliFleetTest(kFleet) {}

    // The tab after the identifier keeps "5.8.1" from matching "5.8.10"; no match gives an empty
    // string.
    static QString line(const ProgramResult& result, const QString& identifier)
    {
        for (const QString& text : result.out.split('\n'))
            if (text.startsWith(identifier + "\t"))
                return text;
        return {};
    }

};

// The MAC is given in upper case while the fleet line has lower case, so device lookup by MAC
// ignores case. big has no user or password of its own and any credentials pass.
TEST_F(ManagementCli, FullGetOfBothByteOrdersAndProtocols)
{
    const ProgramResult little = quenda({"get", "00:90:E8:20:00:01", "--user", "admin", "--password", "pw"});
    ASSERT_EQ(little.status, 0) << little.err.toStdString();
    EXPECT_EQ(line(little, "1.1.1"), "1.1.1\tSystem\tModel Name\tQX100");
    EXPECT_EQ(line(little, "1.1.2"), "1.1.2\tSystem\tFirmware Version\tV2.1.0");
    EXPECT_EQ(line(little, "1.1.3"), "1.1.3\tSystem\tDevice Name\tlittle");
    EXPECT_EQ(line(little, "5.1.2"), "5.1.2\tSerial Port/1\tBaud Rate\t9600  bps");
    // After a successful get, pwd.ini is expected to hold little's MAC in upper case.
    EXPECT_TRUE(dir.read("pwd.ini").find("00:90:E8:20:00:01") != std::string::npos)
        << "credentials the device echoed back are kept";

    const ProgramResult big = quenda({"get", "big", "--user", "any", "--password", "thing"});
    ASSERT_EQ(big.status, 0) << big.err.toStdString();
    EXPECT_EQ(line(big, "1.1.2"), "1.1.2\tSystem\tFirmware Version\tV1.4.1");
    EXPECT_EQ(line(big, "1.1.3"), "1.1.3\tSystem\tDevice Name\tbig");
    EXPECT_EQ(line(big, "3.1.2"), "3.1.2\tNetwork\tIP Address\t127.0.3.2");
}

// 8 ports of 21 rows each plus the trailing Detail Configuration row gives 169 lines, and port 8's
// rows having values shows the read went on past the cut.
TEST_F(ManagementCli, ClassGetCutAtTheSizeLimitIsContinued)
{
    const ProgramResult wide = quenda({"get", "127.0.3.6", "--class", "5", "--user", "a", "--password", "b"});
    ASSERT_EQ(wide.status, 0) << wide.err.toStdString();
    const QStringList lines = wide.out.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 8 * 21 + 1) << "the port class of an 8-port model and one Detail Configuration row";
    EXPECT_EQ(lines.last(), "\tDetail Configuration\t\t");
    EXPECT_EQ(line(wide, "5.8.1"), "5.8.1\tSerial Port/8\tPort Alias\tPort 8") << "rows after the cut have values";
    // section(3) is the value field, so the last parameter of port 8 must have been read too.
    EXPECT_EQ(line(wide, "5.8.21").section('\t', 3).isEmpty(), false);
}

// 8 ports times 6 assignments gives 48 values; the set is expected to ask for confirmation twice
// and reboot once.
TEST_F(ManagementCli, LongSetIsCutConfirmedTwiceThenRebooted)
{
    QStringList arguments{"set", "wide", "--user", "a", "--password", "b", "--yes", "--reboot"};
    // For port p this sets alias "Linep", baud 19200, 5.p.9 to "40" plus p (401 for port 1),
    // remote host 10.1.1.p, 5.p.11 to "50" plus p and 5.p.17 to "7" plus p, so port 1 reads back
    // 71.
    for (int port = 1; port <= 8; ++port) {
        const QString p = QString::number(port);
        arguments << "5." + p + ".1=Line" + p << "5." + p + ".2=19200" << "5." + p + ".9=40" + p
                  << "5." + p + ".10=10.1.1." + p << "5." + p + ".11=50" + p << "5." + p + ".17=7" + p;
    }
    const ProgramResult set = quenda(arguments);
    ASSERT_EQ(set.status, 0) << set.err.toStdString();
    EXPECT_EQ(set.err.count("[Set Confirm] You are to update parameter values !"), 2) << set.err.toStdString();
    EXPECT_EQ(set.err.count("[Reboot Confirm] Parameter values updated !"), 1);
    EXPECT_EQ(set.err.count("[Done] Shut down completed!. Now rebooting..."), 1);

    const ProgramResult after = quenda({"get", "wide", "--class", "5", "--user", "a", "--password", "b"});
    ASSERT_EQ(after.status, 0) << after.err.toStdString();
    EXPECT_EQ(line(after, "5.8.1"), "5.8.1\tSerial Port/8\tPort Alias\tLine8");
    EXPECT_EQ(line(after, "5.8.2"), "5.8.2\tSerial Port/8\tBaud Rate\t19200  bps");
    EXPECT_EQ(line(after, "5.8.10"), "5.8.10\tSerial Port/8\tRemote Host\t10.1.1.8");
    // The value may carry a unit after a blank, so only its first word is compared with "71".
    EXPECT_EQ(line(after, "5.1.17").section('\t', 3).section(' ', 0, 0), "71");
}

TEST_F(ManagementCli, PasswordChangeIsKeptAndTheGetRepeated)
{
    // This get stores admin and pw for little, so the set below runs without credentials on the
    // command line.
    ASSERT_EQ(quenda({"get", "little", "--user", "admin", "--password", "pw"}).status, 0);
    // The reboot request after the set carries the old password and is refused: the new
    // password is stored and the device read again with it, without a prompt.
    const ProgramResult set = quenda({"set", "little", "2.1.2=fresh", "--yes", "--reboot"});
    EXPECT_FALSE(set.err.contains("Authentication failed")) << set.err.toStdString();
    // The reboot did not happen, and the command says so at once instead of waiting for the
    // reboot's time-out.
    EXPECT_EQ(set.status, 1);
    EXPECT_TRUE(set.err.contains("quenda: the device refused the reboot request with the credentials it was sent; "
                                 "the device was not rebooted\n"))
        << set.err.toStdString();
    EXPECT_FALSE(set.err.contains("No response to reboot command")) << set.err.toStdString();
    // The stored password is now fresh, so the get without credentials after it is expected to
    // succeed.
    EXPECT_TRUE(dir.read("pwd.ini").find("Password : fresh ") != std::string::npos) << dir.read("pwd.ini");
    const ProgramResult again = quenda({"get", "little"});
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
}

// The whole stdout is compared with a file from the source tree, and any stderr output fails the
// test.
TEST_F(ManagementCli, GetOfAMonitorlessDemoDeviceMatchesTheExpectedOutputWhole)
{
    const ProgramResult little = quenda({"get", "little", "--user", "admin", "--password", "pw"});
    ASSERT_EQ(little.status, 0) << little.err.toStdString();
    EXPECT_EQ(little.out.toStdString(), test::readSourceFile("tests/e2e/management/expected/get_little.txt"));
    EXPECT_EQ(little.err, "");
}

TEST_F(ManagementCli, NothingReadIsAFailureWithNothingPrinted)
{
    struct Case {
        const char* what;
        std::function<void()> prepare;
        QString device;
        QString message;
    };
    // The definition-file cases have an empty message, which contains() always finds, so for them
    // only status 1 and an empty stdout are checked.
    const Case cases[] = {
        {"product not in the catalogue", [] {}, "unknown-model",
         "[Error] The selected device is not supported by this application!!\n"},
        {"empty catalogue", [this] { dir.write("prodid.ini", ""); }, "little",
         "[Error] The selected device is not supported by this application!!\n"},
        {"junk definition file", [this] { dir.write("QX100_2.1.dcf", "no definition here\n"); }, "little", ""},
        {"empty definition file", [this] { dir.write("QX100_2.1.dcf", ""); }, "little", ""},
    };
    // Copies of the catalogue and definition file as they stand after SetUp; each case restores
    // both first, so one case's damage never reaches the next.
    const std::string catalogue = dir.read("prodid.ini");
    const std::string definition = dir.read("QX100_2.1.dcf");
    for (const Case& c : cases) {
        // SCOPED_TRACE labels every failure inside the loop with the case's description.
        SCOPED_TRACE(c.what);
        dir.write("prodid.ini", catalogue);
        dir.write("QX100_2.1.dcf", definition);
        c.prepare();
        const ProgramResult result = quenda({"get", c.device, "--user", "admin", "--password", "pw"});
        EXPECT_EQ(result.status, 1) << result.err.toStdString();
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
    }
}

TEST_F(ManagementCli, ClassByNameAndPortsOnlyForPortClasses)
{
    const QStringList credentials{"--user", "a", "--password", "b"};
    const ProgramResult byIndex = quenda(QStringList{"get", "wide", "--class", "5"} + credentials);
    const ProgramResult byName = quenda(QStringList{"get", "wide", "--class", "Serial Port"} + credentials);
    ASSERT_EQ(byName.status, 0) << byName.err.toStdString();
    EXPECT_EQ(byName.out, byIndex.out);

    const ProgramResult port = quenda(QStringList{"get", "wide", "--class", "Serial Port", "--port", "1"} + credentials);
    ASSERT_EQ(port.status, 0) << port.err.toStdString();
    // Port 1 alone gives its 21 rows plus the Detail Configuration row: 22 lines.
    EXPECT_EQ(port.out.split('\n', Qt::SkipEmptyParts).size(), 21 + 1) << port.out.toStdString();
    EXPECT_TRUE(port.out.startsWith("5.1.1\tSerial Port/1\tPort Alias\tPort 1\n")) << port.out.toStdString();

    // A known port count limits the ports, as it limits the port filter.
    const ProgramResult beyond =
        quenda({"get", "little", "--class", "5", "--port", "2", "--user", "admin", "--password", "pw"});
    // Exit 2 marks a usage error: little's known port count leaves no port 2.
    EXPECT_EQ(beyond.status, 2);
    EXPECT_TRUE(beyond.err.contains("--port: the device has no port 2")) << beyond.err.toStdString();

    // Where the table knows no port count, the ports the definition lays out limit them.
    const ProgramResult past = quenda(QStringList{"get", "wide", "--class", "Serial Port", "--port", "99"} + credentials);
    // wide's table entry has no port count, so the eight ports its definition lays out bound
    // --port; 99 is refused and nothing is printed.
    EXPECT_EQ(past.status, 2) << past.out.toStdString();
    EXPECT_TRUE(past.err.contains("--port: the device has no port 99 (it has ")) << past.err.toStdString();
    EXPECT_EQ(past.out, "") << "no rows of other classes";

    // System, class 1, has no ports, so any --port with it is a usage error.
    const ProgramResult noPorts = quenda(QStringList{"get", "wide", "--class", "1", "--port", "1"} + credentials);
    EXPECT_EQ(noPorts.status, 2);
    EXPECT_TRUE(noPorts.err.contains("--port: the class \"System\" has no ports")) << noPorts.err.toStdString();
    EXPECT_EQ(noPorts.out, "");

    // "Serial" is only a prefix of "Serial Port": partial names are not matched, and the error
    // lists each class with its index.
    const ProgramResult unknown = quenda(QStringList{"get", "wide", "--class", "Serial"} + credentials);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.err.contains("  5  Serial Port\n")) << "the known classes are listed";
}

TEST_F(ManagementCli, ValuesThatCannotBeStoredAsTypedAreRefused)
{
    struct Case {
        QString assignment;
        QString message;
    };
    // Each value is refused before anything is sent; Baud Rate also takes the word "Auto" besides
    // numbers up to 4294967295.
    const Case cases[] = {
        {"3.1.2=999.1.1.1", "[Error] IP Address (3.1.2) takes an IP address: four numbers from 0 to 255 separated by "
                            "dots; \"999.1.1.1\" cannot be stored.\n"},
        {"5.1.9=70000", "[Error] Local TCP Port (5.1.9) takes a whole number from 0 to 65535; \"70000\" cannot "
                        "be stored.\n"},
        {"5.1.9=port", "[Error] Local TCP Port (5.1.9) takes a whole number from 0 to 65535; \"port\" cannot "
                       "be stored.\n"},
        // A negative number would be read back as a large one.
        {"5.1.9=-5", "[Error] Local TCP Port (5.1.9) takes a whole number from 0 to 65535; \"-5\" cannot "
                     "be stored.\n"},
        {"5.1.2=-1", "[Error] Baud Rate (5.1.2) takes a whole number from 0 to 4294967295, \"Auto\"; \"-1\" "
                     "cannot be stored.\n"},
    };
    for (const Case& c : cases) {
        const ProgramResult result = quenda({"set", "wide", c.assignment, "--user", "a", "--password", "b", "--yes"});
        EXPECT_EQ(result.status, 1) << c.assignment.toStdString();
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        EXPECT_FALSE(result.err.contains("[Set Confirm]")) << "nothing was sent";
    }
    // After all the refusals the IP Address still holds wide's fleet address.
    const ProgramResult kept = quenda({"get", "wide", "--user", "a", "--password", "b"});
    EXPECT_EQ(line(kept, "3.1.2"), "3.1.2\tNetwork\tIP Address\t127.0.3.6");
}

// The wrong password brings the prompt text on stderr, the command ends with status 1, and the
// refused password never reaches pwd.ini.
TEST_F(ManagementCli, RefusalLeadsToThePasswordPrompt)
{
    const ProgramResult refused = quenda({"get", "little", "--user", "admin", "--password", "wrong"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains("Authentication failed. Please, try again : ")) << refused.err.toStdString();
    EXPECT_TRUE(dir.read("pwd.ini").find("wrong") == std::string::npos) << "refused credentials are not kept";
}

// quiet never answers; the notice names the device and its address and advises probing it again.
TEST_F(ManagementCli, SilentDeviceTimesOutWithTheFailureNotice)
{
    const ProgramResult quiet = quenda({"get", "quiet", "--user", "a", "--password", "b"});
    EXPECT_EQ(quiet.status, 1);
    EXPECT_TRUE(quiet.err.contains("[Quenda Manager] Failed in connecting to [quiet : 127.0.3.3]\n"
                                   "Please, probe and add it again."))
        << quiet.err.toStdString();
}

TEST_F(ManagementCli, UnreachableAddressIsNotSentTo)
{
    dir.write("Registration.txt", "nowhere 0.0.0.0 00:90:e8:20:00:09 03 2.1 1 Quick STATUS_EMPTY_ID\n");
    const ProgramResult result = quenda({"get", "nowhere", "--user", "a", "--password", "b"});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains("[Error] Can't send to 0.0.0.0")) << result.err.toStdString();
}

TEST_F(ManagementCli, SavedConfigurationLoadsIntoTheSameModelOnly)
{
    // Including the read-only Up Time fails the whole set with status 1; the second set without it
    // succeeds.
    ASSERT_EQ(quenda({"set", "little", "--user", "admin", "--password", "pw", "1.1.6=5", "5.1.2=38400", "--yes"}).status,
              1)
        << "Up Time is read-only";
    ASSERT_EQ(quenda({"set", "little", "--user", "admin", "--password", "pw", "5.1.2=38400", "--yes"}).status, 0);
    // The target is given without an extension, and the file is read back as little.CNF.
    const ProgramResult saved = quenda({"save", "little", QString::fromStdString(dir.file("little"))});
    ASSERT_EQ(saved.status, 0) << saved.err.toStdString();
    const std::string text = dir.read("little.CNF");
    // rfind with position 0 tests only the prefix: the header carries little's product 03 and
    // firmware 2.1, then the model QX100.
    EXPECT_EQ(text.rfind("0 \t 03 \t 2.1 \n[0]\t QX100\n", 0), 0u) << text;
    // Blanks in values are written as underscores in the file, so "38400  bps" appears as
    // "38400__bps".
    EXPECT_NE(text.find("38400__bps"), std::string::npos);

    const ProgramResult loaded =
        quenda({"load", "twin", QString::fromStdString(dir.file("little.CNF")), "--user", "a", "--password", "b", "--yes"});
    ASSERT_EQ(loaded.status, 0) << loaded.err.toStdString();
    // Here the device comes before the file, and the output holds rows that line() finds.
    EXPECT_EQ(line(loaded, "5.1.2"), "5.1.2\tSerial Port/1\tBaud Rate\t38400  bps");
    EXPECT_EQ(line(loaded, "1.1.3"), "1.1.3\tSystem\tDevice Name\tlittle") << "the name came with the file";
    // The file carried little's user name and password too: twin now takes those.
    const ProgramResult check = quenda({"get", "twin", "--user", "admin", "--password", "pw"});
    EXPECT_TRUE(check.err.contains("Authentication failed")) << "the credentials kept for twin are the old ones";
    EXPECT_EQ(line(check, "5.1.2"), "5.1.2\tSerial Port/1\tBaud Rate\t38400  bps") << check.err.toStdString();

    const ProgramResult refused =
        quenda({"load", "other", QString::fromStdString(dir.file("little.CNF")), "--user", "a", "--password", "b", "--yes"});
    // other is product 01, so the file of a product 03 device is refused.
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains("[Error] Saved file not match. Wrong product id & version."))
        << refused.err.toStdString();
}

}  // namespace
}  // namespace quenda
