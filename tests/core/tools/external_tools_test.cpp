/*
 * Tests ExternalTools, which starts the telnet or SSH program named in the settings or opens a web
 * address for the selected device. It fills the [IP] placeholder of the option line and splits the
 * result into arguments. The fixture builds a Console from a settings file, adds one selected
 * device and hands the console's settings, devices, working folder and prompter to ExternalTools
 * along with a recording launcher. Failures are reported through the prompter. Other tests cover
 * which tools each product id allows, how a bare program name is found in PATH, which help file is
 * opened and what that file contains.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <filesystem>

#include "app/command_table.h"
#include "app/console.h"
#include "tools/external_tools.h"
#include "tools/process_tool_launcher.h"
#include "support/recording_launcher.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

using namespace quenda;

namespace {

// Shown both when a program path is empty and when the option text cannot be split.
constexpr auto kNotConfigured = "Connection tool is not configured correctly.\r\nSet the options in Device menu first!";

class ExternalToolsTest : public ::testing::Test {
protected:
    // A console whose settings name the telnet and SSH programs and options, with one
    // selected device at 10.0.0.5 of the product id.
    void open(const std::string& telnetOption, const std::string& sshPath = "/usr/bin/ssh",
              const std::string& productId = "50")
    {
        m_dir.write("settings.txt", "Disable\r\ntavrin\r\n/opt/tools/telnet\r\n" + telnetOption + "\r\n" + sshPath +
                                        "\r\n-l admin [IP]\r\nDisable\r\n4000\r\n30");
        // A fresh Console on each call lets one test open several setups in a row.
        m_console = std::make_unique<Console>(WorkingDirectory(m_dir.path()), m_prompter, [] { return true; });
        m_console->readSettings();
        DeviceRow row;
        row.setField(ColName, "dev");
        row.setField(ColIp, "10.0.0.5");
        row.setField(ColMac, "00:01:02:0a:0b:0c");
        row.setField(ColProductId, productId);
        m_console->devices().appendRow(row);
        m_console->devices().setSelectedRow(0);
        // Declared after m_console, so it is destroyed first and never outlives the objects it was
        // handed.
        m_tools = std::make_unique<ExternalTools>(m_console->consoleSettings(), m_console->devices(),
                                                  m_console->workingDirectory(), m_console->prompter(), m_launcher);
    }

    test::TempDir m_dir;
    test::RecordingPrompter m_prompter;
    test::RecordingLauncher m_launcher;
    std::unique_ptr<Console> m_console;
    std::unique_ptr<ExternalTools> m_tools;
};

// Options split like a shell line: spaces separate words, single quotes group them, and [IP] is
// replaced wherever it appears, so "--title 'Device [IP]' [IP]" gives three arguments.
TEST_F(ExternalToolsTest, TelnetStartsTheProgramWithTheTemplateFilledIn)
{
    const std::pair<const char*, QStringList> cases[] = {
        {"-x [IP] 23", {"-x", "10.0.0.5", "23"}},
        {"-l admin@[IP] --host=[IP]", {"-l", "admin@10.0.0.5", "--host=10.0.0.5"}},
        {"-v --no-color", {"-v", "--no-color"}},
        {"--title 'Device [IP]' [IP]", {"--title", "Device 10.0.0.5", "10.0.0.5"}},
    };
    for (const auto& [option, arguments] : cases) {
        open(option);
        ASSERT_TRUE(m_tools->start(ExternalTool::Telnet)) << option;
        ASSERT_EQ(m_launcher.starts().size(), 1u) << option;
        EXPECT_EQ(m_launcher.starts()[0].program, "/opt/tools/telnet");
        EXPECT_EQ(m_launcher.starts()[0].arguments, arguments) << option;
        // Clearing the launcher lets each case see its own single start.
        m_launcher = test::RecordingLauncher();
    }
    EXPECT_TRUE(m_prompter.entries().empty());
}

TEST_F(ExternalToolsTest, WebOpensTheDeviceAddressAndSshItsOwnProgram)
{
    open("[IP]");
    ASSERT_TRUE(m_tools->start(ExternalTool::Web));
    ASSERT_EQ(m_launcher.urls().size(), 1u);
    EXPECT_EQ(m_launcher.urls()[0].toString(), "http://10.0.0.5");
    ASSERT_TRUE(m_tools->start(ExternalTool::Ssh));
    ASSERT_EQ(m_launcher.starts().size(), 1u);
    EXPECT_EQ(m_launcher.starts()[0].program, "/usr/bin/ssh");
    EXPECT_EQ(m_launcher.starts()[0].arguments, (QStringList{"-l", "admin", "10.0.0.5"}));
}

// Product 50 enables the SSH command, yet the empty SSH path makes start refuse.
TEST_F(ExternalToolsTest, UnconfiguredToolSaysSoEvenWhileItsCommandIsEnabled)
{
    open("[IP]", "", "50");
    ASSERT_TRUE(isCommandEnabled(CommandId::ConfigureSsh, m_console->commandContext()));
    EXPECT_FALSE(m_tools->start(ExternalTool::Ssh));
    // An option text with a quote left open cannot be used either.
    open("-x '[IP] 23");
    EXPECT_FALSE(m_tools->start(ExternalTool::Telnet));
    EXPECT_TRUE(m_launcher.starts().empty());
    // Each refusal gives one message, and no program is started.
    ASSERT_EQ(m_prompter.messages().size(), 2u);
    for (const auto& message : m_prompter.messages()) {
        EXPECT_EQ(message.caption, "Quenda Manager");
        EXPECT_EQ(message.text, kNotConfigured);
    }
}

TEST_F(ExternalToolsTest, ProgramThatCannotBeStartedIsReportedWithItsPath)
{
    open("[IP]");
    m_launcher.setStartable(false);
    EXPECT_FALSE(m_tools->start(ExternalTool::Telnet));
    EXPECT_FALSE(m_tools->start(ExternalTool::Web));
    ASSERT_EQ(m_prompter.messages().size(), 2u);
    // A telnet start failure names the program path and uses the error icon; a web failure names
    // the address.
    EXPECT_EQ(m_prompter.messages()[0].text, "Cannot start the connection tool /opt/tools/telnet");
    EXPECT_EQ(m_prompter.messages()[0].icon, MessageIcon::Error);
    EXPECT_EQ(m_prompter.messages()[1].text, "Cannot open http://10.0.0.5: no program to open it could be started.");

    // The real launcher says so too when the program does not exist (nothing is started).
    ProcessToolLauncher real;
    // The file is never created in the temporary folder, so the real launcher reports failure.
    EXPECT_FALSE(real.startDetached(QString::fromStdString(m_dir.file("no-such-telnet")), {"10.0.0.5"}));
}

// Product ids match as exact strings, so "5", "050", "01" and the empty id allow neither web nor
// SSH, while telnet is allowed for all of them.
TEST(ExternalToolsAvailability, WebAndSshByProductId)
{
    struct Case {
        const char* productId;
        bool web;
        bool ssh;
    };
    const Case cases[] = {
        {"50", true, true},  {"51", true, false}, {"52", true, true},   {"54", true, true},
        {"55", true, true},  {"80", true, true},  {"81", true, true},   {"82", true, true},
        {"90", true, true},  {"01", false, false}, {"53", false, false}, {"5", false, false},
        {"050", false, false}, {"", false, false},
    };
    for (const Case& c : cases) {
        DeviceRow row;
        row.setField(ColProductId, c.productId);
        EXPECT_EQ(ExternalTools::isAvailable(ExternalTool::Web, row), c.web) << c.productId;
        EXPECT_EQ(ExternalTools::isAvailable(ExternalTool::Ssh, row), c.ssh) << c.productId;
        EXPECT_TRUE(ExternalTools::isAvailable(ExternalTool::Telnet, row)) << c.productId;
    }
}

TEST(ExternalToolsProgram, NamesWithoutAFolderAreFoundInThePath)
{
    test::TempDir bin;
    bin.write("mytelnet", "#!/bin/sh\n");
    // Gives the script owner permissions so it is an executable file for the lookup.
    std::filesystem::permissions(bin.file("mytelnet"), std::filesystem::perms::owner_all);
    const QByteArray oldPath = qgetenv("PATH");
    // PATH holds only the temporary folder during the test and is restored at the end.
    qputenv("PATH", QByteArray::fromStdString(bin.path()));
    const QString found = QString::fromStdString(bin.file("mytelnet"));
    EXPECT_EQ(ExternalTools::resolveProgram("mytelnet"), found);
    // A lowercase ".exe" is dropped before the lookup; a name that is not found, or that has a
    // folder, comes back unchanged.
    EXPECT_EQ(ExternalTools::resolveProgram("mytelnet.exe"), found);
    EXPECT_EQ(ExternalTools::resolveProgram("MyTelnet.EXE"), "MyTelnet.EXE");
    EXPECT_EQ(ExternalTools::resolveProgram("other.exe"), "other.exe");
    EXPECT_EQ(ExternalTools::resolveProgram("/opt/x/mytelnet.exe"), "/opt/x/mytelnet.exe");
    qputenv("PATH", oldPath);
}

TEST_F(ExternalToolsTest, HelpOpensTheShippedDocumentOrTheWorkingDirectorysCopy)
{
    // With no copy in the working folder, the help file from the test data folder is opened.
    open("[IP]");
    ASSERT_TRUE(m_tools->openHelp());
    ASSERT_EQ(m_launcher.urls().size(), 1u);
    const QUrl shipped = m_launcher.urls()[0];
    EXPECT_TRUE(shipped.isLocalFile());
    EXPECT_EQ(QFileInfo(shipped.toLocalFile()).canonicalFilePath(),
              QFileInfo(QString::fromStdString(test::dataDir()) + "/QuendaManager.html").canonicalFilePath());

    // Once a copy exists in the working folder, that copy is opened instead.
    m_dir.write("QuendaManager.html", "<!DOCTYPE html><title>local</title>");
    ASSERT_TRUE(m_tools->openHelp());
    EXPECT_EQ(m_launcher.urls()[1].toLocalFile(), QString::fromStdString(m_dir.file("QuendaManager.html")));
    EXPECT_TRUE(m_prompter.entries().empty());
}

TEST(HelpDocument, CoversEveryCommandAndPane)
{
    QFile file(QString::fromStdString(test::dataDir()) + "/QuendaManager.html");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(html.contains("</html>"));
    for (const CommandInfo& info : commandTable()) {
        // Labels are matched with their & markers removed.
        const QString label = QString::fromUtf8(info.label.data(), static_cast<qsizetype>(info.label.size())).remove('&');
        EXPECT_TRUE(html.contains(label)) << label.toStdString();
    }
    for (const char* pane :
         {"DeviceList", "Trap", "Memo", "Locating Server", "History", "configuration view", "monitor pane"})
        EXPECT_TRUE(html.contains(pane)) << pane;
    // Every link inside the document leads to a section of it.
    const QRegularExpression link("href=\"#([a-z]+)\"");
    // Only anchors made of lowercase letters match the pattern, so only those links are checked.
    for (auto it = link.globalMatch(html); it.hasNext();) {
        const QString target = it.next().captured(1);
        EXPECT_TRUE(html.contains("id=\"" + target + "\"")) << target.toStdString();
    }
}

}  // namespace
