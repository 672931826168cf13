/*
 * Tests the device list pane as composed into the main window. It covers the pane's place in its
 * dock, how selecting refills the port filter and enables commands, credential prompts on clicks
 * and arrow keys, the Delete, Delete All and Clear commands with their confirmation questions, and
 * how closing the window writes the registration file only when it changed. The fixture has two
 * devices: alpha, with stored credentials, and beta, without. Many steps wait for the console to
 * be idle, because choosing a device starts a read of it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "app/console.h"
#include "app/gui/composition.h"
#include "app/gui/main_window.h"
#include "config/gui/configuration_view.h"
#include "inventory/gui/device_list_pane.h"
#include "inventory/gui/device_list_view.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

class MainWindowDeviceList : public ::testing::Test {
protected:
    MainWindowDeviceList()
    {
        // alpha starts with a correct status and a pwd.ini entry; beta has neither, so selecting
        // beta prompts.
        m_dir.write("Registration.txt", "alpha 10.0.0.9 00:01:02:0a:0b:01 01 1.0 2 probe STATUS_CORRECT_ID\n"
                                        "beta 10.0.0.10 00:01:02:0a:0b:02 04 1.0 2 Quick STATUS_EMPTY_ID\n");
        m_dir.write("pwd.ini", "\n[1]\nMAC : 00:01:02:0A:0B:01 \nID : u \nPassword : p \n");
        // Selecting a device reads it at once; nobody answers here, so short periods end it soon.
        m_window = composeMainWindow(m_console, MainWindowOptions{{100, 100, 100, 100, 100, 20, 20, 10}, {}, true});
        m_window->show();
    }
    // The window is closed first, as the program does, so that no pane reports a visibility
    // change while the window is being taken apart.
    ~MainWindowDeviceList() override { m_window->close(); }

    // qobject_cast yields nullptr if the dock holds some other widget, which the first test checks
    // for.
    DeviceListPane* pane() { return qobject_cast<DeviceListPane*>(m_window->dock(Pane::DeviceList)->widget()); }
    // column: where in the row; a second click at the same place would be a double click.
    void clickRow(int row, int column = 0)
    {
        DeviceListView* view = pane()->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row, column)).center());
        // Each click is followed by a wait of up to three seconds for the console to stop being
        // busy, so the next step sees the read's result.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_console.isBusy(); }, 3000));
    }
    // The prompter also records questions and messages; only credential prompts are kept here.
    std::vector<test::RecordingPrompter::Entry> credentialPrompts() const
    {
        std::vector<test::RecordingPrompter::Entry> prompts;
        for (const auto& entry : m_prompter.entries())
            if (entry.kind == test::RecordingPrompter::Kind::Credentials)
                prompts.push_back(entry);
        return prompts;
    }
    QStringList portFilterItems()
    {
        QStringList items;
        for (int i = 0; i < m_window->portFilter()->count(); ++i)
            items.append(m_window->portFilter()->itemText(i));
        return items;
    }

    // Members are built in declaration order, so m_dir and m_prompter exist before m_console uses
    // them.
    test::TempDir m_dir;
    test::RecordingPrompter m_prompter;
    Console m_console{WorkingDirectory(m_dir.path()), m_prompter, [] { return false; }};
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(MainWindowDeviceList, ThePaneSitsInTheDeviceListDockWithTheFileRead)
{
    ASSERT_NE(pane(), nullptr);
    EXPECT_EQ(m_console.devices().count(), 2);
    // With no device selected Delete is disabled, while Clear is enabled.
    EXPECT_FALSE(m_window->action(CommandId::Delete)->isEnabled());
    EXPECT_TRUE(m_window->action(CommandId::Clear)->isEnabled());
}

TEST_F(MainWindowDeviceList, SelectingADeviceRefillsThePortFilterAndEnablesItsCommands)
{
    clickRow(0);
    // For alpha the port filter gets "All ports" and four port entries, with the first one current
    // and the box disabled; Delete and Memo are enabled, Set is not.
    EXPECT_EQ(portFilterItems(), (QStringList{"All ports", "/Port/1", "/Port/2", "/Port/3", "/Port/4"}));
    EXPECT_EQ(m_window->portFilter()->currentIndex(), 0);
    EXPECT_FALSE(m_window->portFilter()->isEnabled());
    EXPECT_TRUE(m_window->action(CommandId::Delete)->isEnabled());
    EXPECT_TRUE(m_window->action(CommandId::Memo)->isEnabled());
    EXPECT_FALSE(m_window->action(CommandId::Set)->isEnabled());

    m_prompter.queueCredentials(Credentials{"admin", "pw"});
    // Selecting beta leaves only "All ports" and brings one prompt, named after beta and its IP.
    clickRow(1);
    EXPECT_EQ(portFilterItems(), QStringList{"All ports"});
    ASSERT_EQ(credentialPrompts().size(), 1u);
    EXPECT_EQ(credentialPrompts()[0].caption, "[beta : 10.0.0.10] Enter Device Password");
}

TEST_F(MainWindowDeviceList, OneCancelEndsThePromptingForThatSelection)
{
    // Nothing is queued, so the prompt for beta is cancelled and no second prompt follows.
    clickRow(1);
    ASSERT_EQ(credentialPrompts().size(), 1u) << "a cancelled prompt is not followed by another";
    EXPECT_EQ(m_console.devices().selectedRow(), 1);
    // Clicking the selected device again asks again.
    clickRow(1, 1);
    EXPECT_EQ(credentialPrompts().size(), 2u);
}

TEST_F(MainWindowDeviceList, ArrowKeysAskOnlyForTheDeviceWhereTheSelectionComesToRest)
{
    clickRow(0);
    ASSERT_TRUE(credentialPrompts().empty());
    DeviceListView* view = pane()->view();
    QSignalSpy rested(&pane()->keyboardRestTimer(), &QTimer::timeout);
    // Down then Up passes over beta and comes back to alpha before the rest timer fires, so beta
    // is never selected and no prompt is made.
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_TRUE(credentialPrompts().empty()) << "passing over a device asks nothing";
    ASSERT_TRUE(rested.wait(3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_console.isBusy(); }, 3000));
    EXPECT_TRUE(credentialPrompts().empty()) << "the selection came to rest on a device with stored credentials";
    EXPECT_EQ(m_console.devices().selectedRow(), 0);

    // One Down changes nothing until the rest timer fires; then beta is selected and its prompt
    // appears.
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(m_console.devices().selectedRow(), 0) << "selected once the keys rest";
    ASSERT_TRUE(rested.wait(3000));
    EXPECT_EQ(m_console.devices().selectedRow(), 1);
    ASSERT_EQ(credentialPrompts().size(), 1u);
    EXPECT_EQ(credentialPrompts()[0].caption, "[beta : 10.0.0.10] Enter Device Password");
}

TEST_F(MainWindowDeviceList, ThePromptAfterARefusalKeepsTheUserName)
{
    m_prompter.queueCredentials(Credentials{"operator", "wrong"});
    clickRow(1);
    ASSERT_EQ(credentialPrompts().size(), 1u);
    EXPECT_EQ(credentialPrompts()[0].user, "") << "a first prompt has no user name to offer";
    // The device refused them: its credentials are checked again.
    m_console.deviceList().setAuthenticationFailed(true);
    m_console.deviceList().select(1);
    ASSERT_EQ(credentialPrompts().size(), 2u);
    EXPECT_TRUE(credentialPrompts()[1].refused);
    EXPECT_EQ(credentialPrompts()[1].user, "operator");
}

TEST_F(MainWindowDeviceList, SelectingWhileTheMonitorIsShownSwitchesBackToTheConfigurationView)
{
    m_window->showMonitorPane();
    clickRow(0);
    EXPECT_EQ(m_console.lowerPane(), LowerPane::Configuration);
    EXPECT_EQ(m_window->currentLowerPane(), static_cast<QWidget*>(configurationViewOf(*m_window)));
}

// Clear with Yes empties pwd.ini and sets alpha back to STATUS_EMPTY_ID. Delete removes the
// selected alpha and leaves beta, and Delete All empties the list, which disables Delete.
TEST_F(MainWindowDeviceList, DeleteAndClearCommandsActOnTheTable)
{
    clickRow(0);
    m_prompter.queueAnswer(Answer::Yes);
    m_window->action(CommandId::Clear)->trigger();
    EXPECT_EQ(m_dir.read("pwd.ini"), "");
    EXPECT_EQ(m_console.devices().field(0, ColStatus), "STATUS_EMPTY_ID");

    m_prompter.queueAnswer(Answer::Yes);
    m_window->action(CommandId::Delete)->trigger();
    ASSERT_EQ(m_console.devices().count(), 1);
    EXPECT_EQ(m_console.devices().field(0, ColName), "beta");
    // The remaining device is selected and read; Delete All waits until that has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_console.isBusy(); }, 3000));

    m_prompter.queueAnswer(Answer::Yes);
    m_window->action(CommandId::DeleteAll)->trigger();
    EXPECT_EQ(m_console.devices().count(), 0);
    EXPECT_FALSE(m_window->action(CommandId::Delete)->isEnabled());
}

TEST_F(MainWindowDeviceList, DeleteDeleteAllAndClearAskFirstNamingWhatGoesAndNoKeepsIt)
{
    // The memo file name is alpha's MAC with dashes, so the test can see whether Delete would
    // remove it.
    m_dir.write("memo/00-01-02-0a-0b-01.txt", "note");
    clickRow(0);
    const std::string passwords = m_dir.read("pwd.ini");
    const std::string status = m_console.devices().field(0, ColStatus);
    struct Case {
        CommandId command;
        QuestionId question;
        std::string caption;
        std::string text;
    };
    // The texts name what would go: the MAC stays in the file's lower case, and the counts follow
    // the fixture, with 2 devices and 1 stored password.
    const Case cases[] = {
        {CommandId::Delete, QuestionId::DeviceDelete, "Delete",
         "Delete the device \"alpha\" (10.0.0.9, 00:01:02:0a:0b:01) from the device list, with its memo and its "
         "diagnosis settings?"},
        {CommandId::DeleteAll, QuestionId::DeviceDeleteAll, "Delete",
         "Delete all 2 devices from the device list, with their memos and diagnosis settings?"},
        {CommandId::Clear, QuestionId::PasswordsClear, "Clear",
         "Clear the 1 stored password? Each device asks for its password again."},
    };
    for (const Case& c : cases) {
        m_prompter.clear();
        // Each command is answered No, and after each the devices, passwords, memo and status must
        // match what they were before.
        m_prompter.queueAnswer(Answer::No);
        m_window->action(c.command)->trigger();
        ASSERT_EQ(m_prompter.entries().size(), 1u) << c.caption;
        EXPECT_EQ(m_prompter.entries()[0].question, c.question);
        EXPECT_EQ(m_prompter.entries()[0].caption, c.caption);
        EXPECT_EQ(m_prompter.entries()[0].text, c.text);
        EXPECT_EQ(m_console.devices().count(), 2) << "No keeps every device";
        EXPECT_EQ(m_dir.read("pwd.ini"), passwords) << "No keeps the stored passwords";
        EXPECT_TRUE(m_dir.exists("memo/00-01-02-0a-0b-01.txt")) << "No keeps the memo";
        EXPECT_EQ(m_console.devices().field(0, ColStatus), status) << "No keeps the device's state";
    }
}

TEST_F(MainWindowDeviceList, ClosingTheWindowLeavesAnUnchangedDeviceListAlone)
{
    // Removed after the window read it: a write at closing would bring it back.
    std::filesystem::remove(m_dir.file("Registration.txt"));
    m_window->close();
    EXPECT_FALSE(m_dir.exists("Registration.txt"));
}

TEST_F(MainWindowDeviceList, ClosingTheWindowWritesAChangedDeviceList)
{
    // Only beta's IP changes; the rewritten file keeps each line's order and format, with alpha's
    // line unchanged.
    m_console.devices().setField(1, ColIp, "10.0.0.11");
    m_window->close();
    EXPECT_EQ(m_dir.read("Registration.txt"),
              "alpha 10.0.0.9 00:01:02:0a:0b:01 01 1.0 2 probe STATUS_CORRECT_ID\n"
              "beta 10.0.0.11 00:01:02:0a:0b:02 04 1.0 2 Quick STATUS_EMPTY_ID\n");
}

}  // namespace
}  // namespace quenda
