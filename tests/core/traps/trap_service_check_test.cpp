#include <gtest/gtest.h>

#include <QUdpSocket>

#include "app/console.h"
#include "traps/trap_port_probe.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

using namespace quenda;
using test::RecordingPrompter;

namespace {

constexpr auto kQuestion = "Do you use the trap-receiver of the manager?";
const std::string kRest = "\r\ntavrin\r\ntelnet.exe\r\n[IP]\r\n\r\n[IP]\r\nEnable\r\n4000\r\n30";

struct Fixture {
    test::TempDir dir;
    RecordingPrompter prompter;

    // The console lives only inside this call; its trap service state is returned by value.
    TrapServiceState run(const std::string& settings, bool portFree)
    {
        dir.write("settings.txt", settings);
        Console console(WorkingDirectory(dir.path()), prompter, [portFree] { return portFree; });
        console.start();
        return console.trapService();
    }
};

TEST(TrapServiceCheck, FreePortStartsTheService)
{
    Fixture f;
    const TrapServiceState state = f.run("Enable" + kRest, true);
    EXPECT_TRUE(state.receiverSupported);
    EXPECT_TRUE(state.serviceStarted);
    EXPECT_TRUE(f.prompter.entries().empty());
}

// No answer is queued, so the question counts as declined.
TEST(TrapServiceCheck, DecliningDisablesTheReceiverInTheFile)
{
    Fixture f;
    const TrapServiceState state = f.run("Enable" + kRest, false);
    EXPECT_FALSE(state.serviceStarted);
    ASSERT_EQ(f.prompter.entries().size(), 1u);
    EXPECT_EQ(f.prompter.entries()[0].kind, RecordingPrompter::Kind::Question);
    EXPECT_EQ(f.prompter.entries()[0].caption, "");
    EXPECT_EQ(f.prompter.entries()[0].text, kQuestion);
    EXPECT_EQ(f.dir.read("settings.txt"), "Disable" + kRest);

    // Next start: line 1 now reads "Disable", so nothing is asked.
    f.prompter.clear();
    Console console(WorkingDirectory(f.dir.path()), f.prompter, [] { return false; });
    console.start();
    EXPECT_TRUE(f.prompter.entries().empty());
}

TEST(TrapServiceCheck, KeepingTheReceiverSaysTheServiceIsMissing)
{
    Fixture f;
    f.prompter.queueAnswer(Answer::Yes);
    const TrapServiceState state = f.run("Enable" + kRest, false);
    EXPECT_FALSE(state.serviceStarted);
    ASSERT_EQ(f.prompter.entries().size(), 2u);
    EXPECT_EQ(f.prompter.entries()[1].kind, RecordingPrompter::Kind::Message);
    EXPECT_EQ(f.prompter.entries()[1].text, "Not found SNMP-Service!\nInstall the SNMP-Service.");
    EXPECT_EQ(f.dir.read("settings.txt"), "Enable" + kRest);
}

TEST(TrapServiceCheck, DisabledOrMissingSettingsAskNothing)
{
    for (const std::string& settings : {"Disable" + kRest, std::string()}) {
        // A fresh fixture per pass keeps each file and prompter separate.
        Fixture f;
        bool probed = false;
        f.dir.write("settings.txt", settings);
        // The probe sets probed when called, so probed staying false shows the port was never
        // tried.
        Console console(WorkingDirectory(f.dir.path()), f.prompter, [&probed] { return probed = true; });
        console.start();
        EXPECT_FALSE(console.trapService().serviceStarted);
        EXPECT_FALSE(probed) << "the port is left alone while the receiver is disabled";
        EXPECT_TRUE(f.prompter.entries().empty());
        EXPECT_EQ(f.dir.read("settings.txt"), settings);
    }
}

TEST(TrapPortProbe, PortComesFromTheEnvironmentAndIsReallyTried)
{
    qputenv("QUENDA_TRAP_PORT", "not a port");
    // A value that is not a number falls back to port 162.
    EXPECT_EQ(trapPort(), 162);
    QUdpSocket holder;
    // Binding to port 0 gets a free port from the system, and the held socket keeps it busy.
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0));
    qputenv("QUENDA_TRAP_PORT", QByteArray::number(holder.localPort()));
    EXPECT_EQ(trapPort(), holder.localPort());
    EXPECT_FALSE(canBindTrapPort()) << "the port is taken by another socket";
    holder.close();
    EXPECT_TRUE(canBindTrapPort());
    qunsetenv("QUENDA_TRAP_PORT");
}

}  // namespace
