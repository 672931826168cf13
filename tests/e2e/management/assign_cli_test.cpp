// `quenda assign` and `quenda reboot --wait` against virtual devices, inside the test's own
// network namespace: the new address is checked, set, the device rebooted and followed to
// where it answers again, and the device list takes its new address.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "cli_fleet_test.h"

namespace quenda {
namespace {

using test::ProgramResult;

// Both devices carry !reboot=1. The reboot test counts on a device being silent for about a second
// after a reboot.
const QStringList kFleet{
    "127.0.3.2 00:90:e8:20:00:02 50 1.4 2 !reboot=1 big",
    "127.0.3.6 00:90:e8:20:00:06 93 1.3 2 !reboot=1 wide",
};

class AssignCli : public test::CliFleetTest {
protected:
    AssignCli() : CliFleetTest(kFleet) {}

    // Looks the device up by name in `quenda list` and returns its second column, the address.
    // Returns an empty string when the device is not listed.
    QString listedAddress(const QString& name)
    {
        const ProgramResult list = quenda({"list"});
        for (const QString& line : list.out.split('\n'))
            if (line.startsWith(name + "\t"))
                return line.section('\t', 1, 1);
        return {};
    }
};

TEST_F(AssignCli, MovesTheDeviceToItsNewAddressAndListsItThere)
{
    const ProgramResult assign = quenda({"assign", "big", "127.0.9.2/8", "--gateway", "127.0.0.1", "--yes", "--user", "a", "--password", "b"});
    ASSERT_EQ(assign.status, 0) << assign.err.toStdString();
    EXPECT_TRUE(assign.err.contains("[Assign IP Address] Give big (127.0.3.2) the address 127.0.9.2/8 gateway 127.0.0.1?"))
        << assign.err.toStdString();
    EXPECT_TRUE(assign.err.contains(QRegularExpression("big back online after \\d+ s\n"))) << assign.err.toStdString();
    // One --yes answers both the set and the reboot; a second question would print "no terminal".
    EXPECT_FALSE(assign.err.contains("no terminal")) << "the confirmation covers the set and the reboot";
    // The virtual fleet logs the move as the device reboots.
    EXPECT_TRUE(fleet.waitForErrorOutput("127.0.3.2 moves to 127.0.9.2 as it reboots")) << fleet.errorOutput();
    EXPECT_EQ(listedAddress("big"), "127.0.9.2") << "the device list follows the device";

    // It answers at the new address, and no longer at the old one.
    const ProgramResult there = quenda({"quick", "127.0.9.2"});
    EXPECT_EQ(there.status, 0) << there.err.toStdString();
    EXPECT_TRUE(there.out.contains("00:90:E8:20:00:02", Qt::CaseInsensitive)) << there.out.toStdString();
    // The old address no longer answers.
    EXPECT_NE(quenda({"quick", "127.0.3.2"}).status, 0);
    const ProgramResult get = quenda({"get", "big", "--class", "Network", "--trust-moved", "--user", "a", "--password", "b"});
    ASSERT_EQ(get.status, 0) << get.err.toStdString();
    EXPECT_TRUE(get.out.contains("\tNetwork\tIP Address\t127.0.9.2\n")) << get.out.toStdString();
    EXPECT_TRUE(get.out.contains("\tNetwork\tGateway\t127.0.0.1\n")) << get.out.toStdString();
}

TEST_F(AssignCli, BadAddressesAreRefusedBeforeAnythingIsSent)
{
    struct Case {
        QStringList arguments;
        const char* problem;
    };
    const Case cases[] = {
        {{"big", "127.0.9.0/24"}, "network address"},
        {{"big", "127.0.9.255/24"}, "broadcast address"},
        {{"big", "127.0.9.7/24", "--gateway", "127.0.8.1"}, "not in the subnet 127.0.9.0/24"},
        {{"big", "127.0.9.7"}, "needs a prefix length"},
        {{"big", "127.0.9.7/8", "--gateway", "127.0.9.7"}, "own address"},
        {{"big"}, "assign takes DEVICE and IP/PREFIX"},
    };
    for (const Case& c : cases) {
        const ProgramResult result = quenda(QStringList{"assign"} + c.arguments + QStringList{"--yes"});
        EXPECT_EQ(result.status, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(c.problem)) << result.err.toStdString();
    }
    // The refused cases left the device where it was.
    EXPECT_EQ(listedAddress("big"), "127.0.3.2");
}

TEST_F(AssignCli, WithoutConfirmationNothingChanges)
{
    const ProgramResult assign = quenda({"assign", "big", "127.0.9.2/8", "--user", "a", "--password", "b"});
    // Without --yes and with no terminal, the command stops with status 1.
    EXPECT_EQ(assign.status, 1);
    EXPECT_TRUE(assign.err.contains("quenda: no terminal: use --yes")) << assign.err.toStdString();
    // No move is logged within half a second.
    EXPECT_FALSE(fleet.waitForErrorOutput("moves to", 500));
    EXPECT_EQ(listedAddress("big"), "127.0.3.2");
}

TEST_F(AssignCli, AnAddressTheDeviceCannotTakeEndsInTheFollowGivingUp)
{
    // The virtual device refuses addresses off loopback, so it comes back at its old address,
    // where the follow does not look for it.
    const ProgramResult assign = quenda({"assign", "wide", "10.0.0.5/8", "--yes", "--user", "a", "--password", "b"});
    EXPECT_EQ(assign.status, 1);
    EXPECT_TRUE(assign.err.contains(QRegularExpression("wide did not come back within \\d+ s\n")))
        << assign.err.toStdString();
    EXPECT_TRUE(fleet.waitForErrorOutput("the IP parameter 10.0.0.5 is outside 127.0.0.0/8")) << fleet.errorOutput();
    // The list keeps the old address, because the device never answered at the new one.
    EXPECT_EQ(listedAddress("wide"), "127.0.3.6");
}

TEST_F(AssignCli, RebootWaitTellsWhenTheDeviceIsBack)
{
    const ProgramResult reboot = quenda({"reboot", "wide", "--yes", "--wait", "--user", "a", "--password", "b"});
    ASSERT_EQ(reboot.status, 0) << reboot.err.toStdString();
    // [1-9] requires a wait of at least one second, never 0 s.
    EXPECT_TRUE(reboot.err.contains(QRegularExpression("wide back online after [1-9]\\d* s\n")))
        << "the device is silent for a second after its reboot\n" << reboot.err.toStdString();
}

}  // namespace
}  // namespace quenda
