/*
 * Runs the composed main window with its trap service on a fixed UDP port, set through
 * QUENDA_TRAP_PORT before composition, and sends real SNMP datagrams to it over loopback. Each
 * test waits on the receiver's trapsReceived signal, then checks the trap pane, dock title,
 * status-bar label, notifier and prompter. The fixture takes the first settings line as a
 * parameter, so a subclass builds the same window with the receiver disabled. The destructor
 * closes the window and unsets the variable so later tests start clean.
 */
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTreeWidget>
#include <QUdpSocket>

#include "app/console.h"
#include "app/gui/composition.h"
#include "app/gui/main_window.h"
#include "support/recording_prompter.h"
#include "support/screenshot.h"
#include "support/temp_dir.h"
#include "traps/gui/trap_installer.h"
#include "traps/gui/trap_notifier.h"
#include "traps/gui/unseen_traps.h"
#include "traps/gui/trap_pane.h"
#include "traps/trap_service.h"

namespace quenda {
namespace {

// Several tests bind this port themselves, so it must be free apart from the receiver.
constexpr quint16 kPort = 16262;

// A version 2c link-down trap with the given six-letter community, as the snmptrap program sends it.
QByteArray linkDownTrap(const QByteArray& community)
{
    QByteArray bytes = QByteArray::fromHex(
        "306e020101040674617672696ea76102044f1c21750201000201003053300f06082b06010201010300430301e2403017060a2b060106"
        "03010104010006092b06010603010105033016060c2b0601040182be1b010601020406506f72742033300f06072b06010388210140"
        "047f000009");
    // Overwrites six bytes from offset 7 with the community, so the datagram keeps its length only
    // for six-byte communities like both used here.
    bytes.replace(7, 6, community);
    return bytes;
}

class TrapWindow : public ::testing::Test {
protected:
    explicit TrapWindow(const std::string& receiverLine = "Enable")
    {
        // Set before the window is composed and removed again in the destructor.
        qputenv("QUENDA_TRAP_PORT", QByteArray::number(kPort));
        // The second line, "tavrin", is the community the tests expect to get through; the first
        // line turns the receiver on or off.
        m_dir.write("settings.txt", receiverLine + "\r\ntavrin\r\n\r\n\r\n\r\n\r\nDisable\r\n4000\r\n1");
        m_dir.write("Registration.txt", "lab 127.0.0.1 00:90:e8:00:00:01 07 1.2 1 Quick STATUS_EMPTY_ID\n");
        m_window = composeMainWindow(m_console, MainWindowOptions{{}, {}, false});
        m_window->show();
    }
    ~TrapWindow() override
    {
        m_window->close();
        qunsetenv("QUENDA_TRAP_PORT");
    }

    TrapPane* pane() { return qobject_cast<TrapPane*>(m_window->dock(Pane::Trap)->widget()); }
    TrapService* service() { return m_window->findChild<TrapService*>(); }
    void send(const QByteArray& datagram)
    {
        QUdpSocket sender;
        // writeDatagram returns the number of bytes sent, which must be the whole datagram.
        ASSERT_EQ(sender.writeDatagram(datagram, QHostAddress("127.0.0.1"), kPort), datagram.size());
    }
    // Returns false if no signal comes within five seconds.
    bool waitForTraps(QSignalSpy& spy) { return spy.wait(5000); }

    test::TempDir m_dir;
    test::RecordingPrompter m_prompter;
    Console m_console{WorkingDirectory(m_dir.path()), m_prompter, [] { return true; }};
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(TrapWindow, TrapsOfTheSettingsCommunityReachThePaneAndTheLogs)
{
    ASSERT_NE(pane(), nullptr);
    ASSERT_NE(service(), nullptr);
    // The spy exists before anything is sent, so no emission is missed.
    QSignalSpy spy(&service()->receiver(), &TrapReceiver::trapsReceived);
    send(linkDownTrap("public"));
    // Only this trap matches the settings community; the "public" one is dropped, which leaves one
    // entry.
    send(linkDownTrap("tavrin"));
    ASSERT_TRUE(waitForTraps(spy));
    ASSERT_EQ(pane()->entryCount(), 1);
    const QTreeWidgetItem* entry = pane()->tree()->topLevelItem(0);
    EXPECT_EQ(entry->text(0), "Trap 1 - v2");
    EXPECT_EQ(entry->child(0)->text(0), "IP : 127.0.0.1");
    EXPECT_EQ(entry->child(2)->text(0), "TrapOID : Link Down");
    EXPECT_EQ(entry->child(3)->text(0), "Port Title : Port 3");
    EXPECT_EQ(entry->childCount(), 5);
    EXPECT_TRUE(m_prompter.messages().empty());
}

TEST_F(TrapWindow, RestartListensWithTheNewCommunityAndDisableStopsListening)
{
    QSignalSpy spy(&service()->receiver(), &TrapReceiver::trapsReceived);
    // The new community makes "public" get through and "tavrin" be dropped.
    service()->restartReceiver(true, "public");
    send(linkDownTrap("tavrin"));
    send(linkDownTrap("public"));
    ASSERT_TRUE(waitForTraps(spy));
    EXPECT_EQ(pane()->entryCount(), 1);

    service()->restartReceiver(false, "public");
    QUdpSocket nowFree;
    // Binding succeeds only because the disabled receiver has let go of the port.
    EXPECT_TRUE(nowFree.bind(QHostAddress::AnyIPv4, kPort));
    EXPECT_EQ(pane()->entryCount(), 1);
}

TEST_F(TrapWindow, APortInUseGivesTheRegisterFailure)
{
    // Stopped first so the holder can take the port; the restart below then cannot bind.
    service()->restartReceiver(false, "tavrin");
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, kPort));
    service()->restartReceiver(true, "tavrin");
    ASSERT_EQ(m_prompter.messages().size(), 1u);
    EXPECT_EQ(m_prompter.messages()[0].text, "Failure... SnmpRegister()");
}

TEST_F(TrapWindow, HiddenPaneCountsUnseenTrapsAndAStormIsOneNotification)
{
    QDockWidget* dock = m_window->dock(Pane::Trap);
    ASSERT_TRUE(dock->isHidden()) << "the pane starts hidden";
    auto* notifier = m_window->findChild<TrapNotifier*>();
    ASSERT_NE(notifier, nullptr);
    // Without a system tray there is no icon, and nothing else changes.
    EXPECT_EQ(notifier->hasTrayIcon(), QSystemTrayIcon::isSystemTrayAvailable());
    QSignalSpy notices(notifier, &TrapNotifier::noticeShown);
    QSignalSpy spy(&service()->receiver(), &TrapReceiver::trapsReceived);

    send(linkDownTrap("tavrin"));
    ASSERT_TRUE(waitForTraps(spy));
    ASSERT_EQ(notices.size(), 1);
    const auto first = notices.front().at(0).value<TrapNotice>();
    // The title names the sender's address and registered name, and the body carries the OID text.
    EXPECT_EQ(first, (TrapNotice{"Trap from 127.0.0.1 (lab)", "Link Down"}));
    EXPECT_EQ(dock->windowTitle(), "Trap (1 new)");
    auto* unseenLabel = m_window->statusBar()->findChild<QLabel*>("UnseenTraps");
    ASSERT_NE(unseenLabel, nullptr);
    EXPECT_TRUE(unseenLabel->isVisible());
    EXPECT_EQ(unseenLabel->text(), "1 new trap");

    // A storm right after: counted, but told in no further notification for now.
    for (int i = 0; i < 3; ++i)
        send(linkDownTrap("tavrin"));
    // Waits until all four entries are in, since the three traps may arrive in one or several
    // signals.
    while (pane()->entryCount() < 4)
        ASSERT_TRUE(waitForTraps(spy));
    EXPECT_EQ(notices.size(), 1);
    EXPECT_EQ(dock->windowTitle(), "Trap (4 new)");
    EXPECT_EQ(unseenLabel->text(), "4 new traps");
    m_window->resize(1000, 640);
    ASSERT_TRUE(test::saveScreenshot(*m_window, "traps_unseen.png"));

    // Showing the pane clears the count; traps it shows are not counted.
    m_window->action(CommandId::ViewTrapReceiver)->setChecked(true);
    ASSERT_TRUE(dock->isVisible());
    EXPECT_EQ(dock->windowTitle(), "Trap");
    EXPECT_FALSE(unseenLabel->isVisible());
    send(linkDownTrap("tavrin"));
    ASSERT_TRUE(waitForTraps(spy));
    // Traps that arrive while the pane is visible are not counted, so the title stays plain.
    EXPECT_EQ(dock->windowTitle(), "Trap");
    // The entry names what happened and who sent it after its stated label.
    EXPECT_EQ(pane()->tree()->topLevelItem(0)->text(0), "Trap 1 - v2");
    EXPECT_EQ(pane()->shownText(0), QString::fromUtf8("Trap 1 - v2 \u00b7 Link Down \u00b7 127.0.0.1 (lab)"));
    EXPECT_EQ(pane()->shownText(1), QString::fromUtf8("Trap 2 - v2 \u00b7 Link Down \u00b7 127.0.0.1 (lab)"));
    ASSERT_TRUE(test::saveScreenshot(*m_window, "traps_pane_headlines.png"));

    // Notifications turned off: traps still arrive, nothing pops up.
    notifier->setEnabled(false);
    const qsizetype before = notices.size();
    send(linkDownTrap("tavrin"));
    ASSERT_TRUE(waitForTraps(spy));
    EXPECT_EQ(notices.size(), before);
}

class DisabledTrapWindow : public TrapWindow {
protected:
    // The same window, but the first settings line disables the receiver.
    DisabledTrapWindow() : TrapWindow("Disable") {}
};

TEST_F(DisabledTrapWindow, ThePaneIsThereAndNothingListens)
{
    ASSERT_NE(pane(), nullptr);
    EXPECT_EQ(pane()->entryCount(), 0);
    // Nothing listens: the receiver is stopped, the port can be bound and no message was prompted.
    EXPECT_FALSE(service()->receiver().isRunning());
    QUdpSocket free;
    EXPECT_TRUE(free.bind(QHostAddress::AnyIPv4, kPort));
    EXPECT_TRUE(m_prompter.entries().empty());
}

}  // namespace
}  // namespace quenda
