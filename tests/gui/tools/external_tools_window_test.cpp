/*
 * Drives the composed main window through its help and device-configuration commands, with a
 * recording launcher in place of the real one so nothing outside the process starts. The fixture
 * writes settings and a two-device registration file into a temporary working directory and builds
 * the window with device management off. It then hands the launcher to the ExternalToolCommands
 * child, which can only be found once composition is done. The tests check the launcher's recorded
 * starts and URLs, the prompter's messages and the help viewer's state.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include "app/command_table.h"
#include "app/console.h"
#include "tools/external_tools.h"
#include "tools/gui/external_tool_commands.h"
#include "tools/gui/help_viewer.h"

#include <QTextBrowser>
#include "app/gui/composition.h"
#include "app/gui/main_window.h"
#include "support/recording_launcher.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

using namespace quenda;

namespace {

class ExternalToolsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir.write("settings.txt",
                    "Disable\r\ntavrin\r\n/opt/tools/telnet\r\n-x [IP] 23\r\n\r\n[IP]\r\nDisable\r\n4000\r\n30");
        m_dir.write("Registration.txt", "web 10.0.0.5 00:01:02:0a:0b:0c 51 1.2 2 probe STATUS_EMPTY_ID\n"
                                        "plain 10.0.0.6 00:01:02:0a:0b:0d 01 1.2 2 probe STATUS_EMPTY_ID\n");
        MainWindowOptions options;
        options.manageDevices = false;
        m_window = composeMainWindow(m_console, options);
        auto* commands = m_window->findChild<ExternalToolCommands*>();
        // A fatal failure here ends SetUp, and gtest then skips the test body instead of running
        // it with the wrong launcher.
        ASSERT_NE(commands, nullptr);
        commands->setLauncher(m_launcher);
    }

    test::TempDir m_dir;
    test::RecordingPrompter m_prompter;
    std::shared_ptr<test::RecordingLauncher> m_launcher = std::make_shared<test::RecordingLauncher>();
    // Declared after m_dir and m_prompter because members are built in declaration order and the
    // console takes the directory's path and the prompter.
    Console m_console{WorkingDirectory(m_dir.path()), m_prompter, [] { return true; }};
    // Declared last so it is destroyed first, before the console and directory it was composed
    // from.
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(ExternalToolsWindowTest, HelpCommandAndF1OpenTheHelpDocument)
{
    ASSERT_TRUE(m_window->action(CommandId::Help)->isEnabled());
    EXPECT_EQ(m_window->action(CommandId::Help)->text(), "&Help\tF1");
    m_window->action(CommandId::Help)->trigger();
    m_window->show();
    // F1 is sent later as a key event, and a shortcut only fires in the active window, so the test
    // waits for activation first.
    QApplication::setActiveWindow(m_window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    auto* commands = m_window->findChild<ExternalToolCommands*>();
    HelpViewer* viewer = commands->helpViewer();
    ASSERT_NE(viewer, nullptr) << "the help opens inside the application, with or without a browser";
    EXPECT_TRUE(viewer->isVisible());
    // Closed here so the F1 press has to show it again; getting the same pointer back afterwards
    // shows the viewer outlives being closed.
    viewer->close();
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    EXPECT_EQ(commands->helpViewer(), viewer) << "one help window, shown again";
    EXPECT_TRUE(viewer->isVisible());
    // source() is a file URL; toLocalFile turns it into the path whose name and existence are
    // checked.
    const QFileInfo document(viewer->browser()->source().toLocalFile());
    EXPECT_EQ(document.fileName(), "QuendaManager.html");
    EXPECT_TRUE(document.isFile());
    EXPECT_TRUE(viewer->browser()->toPlainText().contains("Quick Connect")) << "the document's text is shown";
    // Both the menu command and F1 went through the in-app viewer, so the launcher was never asked
    // to open a URL.
    EXPECT_TRUE(m_launcher->urls().empty()) << "no outside program is needed";
    EXPECT_TRUE(m_prompter.messages().empty());
    QTest::keyClick(viewer, Qt::Key_Escape);
    EXPECT_FALSE(viewer->isVisible()) << "Escape closes the help window";
}

// The shipped help names every command of the menus and shows only pictures that are there.
TEST_F(ExternalToolsWindowTest, HelpDocumentCoversEveryCommandAndItsPicturesExist)
{
    const QString path = ExternalTools::helpDocumentPath(m_dir.path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString html = QString::fromUtf8(file.readAll());
    for (const CommandInfo& info : commandTable()) {
        // Strips the mnemonic ampersand, so "&Help" becomes "Help", and then HTML-escapes the
        // result so labels holding & or < match their escaped form in the page.
        const QString label = QString::fromUtf8(info.label.data(), qsizetype(info.label.size())).remove('&');
        EXPECT_TRUE(html.contains(label.toHtmlEscaped())) << label.toStdString();
    }
    // Captures the double-quoted src of each img tag; single-quoted or unquoted sources are not
    // matched and so are not checked.
    const QRegularExpression image(R"re(<img[^>]*\ssrc="([^"]+)")re");
    int images = 0;
    // The loop increment counts each match, so the final check fails a document that has no
    // pictures at all.
    for (auto match = image.globalMatch(html); match.hasNext(); ++images) {
        const QString source = match.next().captured(1);
        // Relative sources resolve against the help file's own directory, not the working
        // directory.
        EXPECT_TRUE(QFileInfo(QFileInfo(path).dir(), source).isFile()) << source.toStdString();
    }
    EXPECT_GT(images, 0);
}

TEST_F(ExternalToolsWindowTest, ConfigureCommandsActOnTheSelectedDevice)
{
    m_console.devices().setSelectedRow(0);
    // The test calls refreshCommandStates after each selection change before it reads isEnabled.
    m_window->refreshCommandStates();
    EXPECT_TRUE(m_window->action(CommandId::ConfigureWeb)->isEnabled());
    EXPECT_FALSE(m_window->action(CommandId::ConfigureSsh)->isEnabled());
    m_window->action(CommandId::ConfigureTelnet)->trigger();
    m_window->action(CommandId::ConfigureWeb)->trigger();
    // Exactly one program start, the telnet one; the web command goes to the URL list instead.
    ASSERT_EQ(m_launcher->starts().size(), 1u);
    EXPECT_EQ(m_launcher->starts()[0].program, "/opt/tools/telnet");
    EXPECT_EQ(m_launcher->starts()[0].arguments, (QStringList{"-x", "10.0.0.5", "23"}));
    ASSERT_EQ(m_launcher->urls().size(), 1u);
    EXPECT_EQ(m_launcher->urls()[0].toString(), "http://10.0.0.5");

    m_console.devices().setSelectedRow(1);
    m_window->refreshCommandStates();
    EXPECT_FALSE(m_window->action(CommandId::ConfigureWeb)->isEnabled());
    EXPECT_TRUE(m_window->action(CommandId::ConfigureTelnet)->isEnabled());
    // A key press can still arrive for the disabled command: nothing is opened.
    m_window->action(CommandId::ConfigureWeb)->setEnabled(true);
    m_window->action(CommandId::ConfigureWeb)->trigger();
    EXPECT_EQ(m_launcher->urls().size(), 1u);
}

}  // namespace
