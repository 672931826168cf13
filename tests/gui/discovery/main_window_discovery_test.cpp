// The Probe and Quick Connect commands of the main window, offscreen, against the virtual fleet.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/console.h"
#include "app/gui/composition.h"
#include "app/gui/main_window.h"
#include "discovery/gui/probe_dialog.h"
#include "discovery/gui/quick_connect_dialog.h"
#include "support/discovery_fleet.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

class MainWindowDiscovery : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fleet is started before the window is composed, so it is already answering when a
        // command probes.
        ASSERT_TRUE(m_devsim.start(test::discoveryFleet()));
        m_window = composeMainWindow(m_console);
        m_window->show();
    }

    // Runs the command; while its modal dialog is open, work(dialog) drives it.
    template <typename Dialog, typename Work>
    void runDialog(CommandId command, Work work)
    {
        bool handled = false;
        // The timer is queued before trigger(). It fires inside the modal dialog's own event loop,
        // so activeModalWidget() is that dialog. If no modal widget of type Dialog is open,
        // handled stays false and the check below fails.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (dialog) {
                work(*dialog);
                handled = true;
                // Clicking Close ends the modal loop, which lets trigger() return.
                dialog->closeButton()->click();
            }
        });
        m_window->action(command)->trigger();
        EXPECT_TRUE(handled);
    }

    test::TempDir m_dir;
    test::VirtualFleet m_devsim;
    test::RecordingPrompter m_prompter;
    // Members are built in the order they are declared, so the temp directory and the prompter
    // exist before the Console that takes them.
    Console m_console{WorkingDirectory(m_dir.path()), m_prompter, [] { return false; }};
    // Declared last, so the window is destroyed before the console and the fleet.
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(MainWindowDiscovery, ProbeCommandAddsTheFleetAndShutdownWritesIt)
{
    runDialog<ProbeDialog>(CommandId::Probe, [this](ProbeDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Probe");
        // The console reports a probe running for as long as the dialog's session probes.
        EXPECT_TRUE(m_console.isProbeRunning());
        // qWaitFor checks the condition repeatedly for up to 10 s.
        EXPECT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.session().isProbing(); }, 10000));
        EXPECT_FALSE(m_console.isProbeRunning());
        dialog.selectAllBox()->click();
        dialog.addButton()->click();
        EXPECT_EQ(dialog.statusLabel()->text(), "4 devices added successfully : ");
    });
    EXPECT_EQ(m_console.devices().count(), 4);
    // Closing the main window writes Registration.txt: one line per device in the order added.
    // Spaces in names become underscores ("anonymous device" becomes "anonymous_device"), and the
    // search type is "probe".
    m_window->close();
    EXPECT_EQ(m_dir.read("Registration.txt"),
              "Lab_Rack_1 127.0.4.1 00:90:e8:00:00:01 07 1.2 1 probe STATUS_EMPTY_ID\n"
              "anonymous_device 127.0.4.2 00:90:e8:00:00:02 50 3.4 2 probe STATUS_EMPTY_ID\n"
              "x 127.0.4.3 00:90:e8:00:00:03 49 0.9 2 probe STATUS_EMPTY_ID\n"
              "bad 127.0.4.5 00:90:e8:00:00:05 93 2.0 1 probe STATUS_EMPTY_ID\n");
}

TEST_F(MainWindowDiscovery, QuickConnectCommandAddsOneDeviceWithItsNameAsReported)
{
    runDialog<QuickConnectDialog>(CommandId::QuickConnect, [](QuickConnectDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Quick Connect");
        dialog.setAddress({127, 0, 4, 1});
        // The spy is made before the click, so the end of probing is not missed.
        QSignalSpy ended(&dialog.session(), &QuickConnectSession::probingChanged);
        dialog.startButton()->click();
        ASSERT_TRUE(ended.wait(10000));
        EXPECT_FALSE(dialog.session().isProbing());
        dialog.addButton()->click();
        EXPECT_EQ(dialog.statusLabel()->text(), "Device added successfully : 127.0.4.1");
    });
    ASSERT_EQ(m_console.devices().count(), 1);
    // The console keeps the name with spaces; only the file written on close has "Lab_Rack_1".
    EXPECT_EQ(m_console.devices().field(0, ColName), "Lab Rack 1");
    EXPECT_EQ(m_console.devices().field(0, ColSearchType), "Quick");
    m_window->close();
    EXPECT_EQ(m_dir.read("Registration.txt"), "Lab_Rack_1 127.0.4.1 00:90:e8:00:00:01 07 1.2 1 Quick STATUS_EMPTY_ID\n");
}

}  // namespace
}  // namespace quenda
