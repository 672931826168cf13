/*
 * Tests the Options dialog over a nine-line settings file written into a temporary folder. Each
 * test writes the text, has ConsoleSettings read it, and builds the dialog over those settings and
 * a program chooser. The tests cover the values shown, how the two lists turn their fields on and
 * off, and refused values, which leave the file as it was and give one prompter message. They also
 * cover writing on Set, the trap-notice choice kept outside the file, keys, the search buttons,
 * and opening the dialog from the main window.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/console.h"
#include "app/gui/composition.h"
#include "app/gui/main_window.h"
#include "settings/console_settings.h"
#include "settings/gui/options_dialog.h"
#include "settings/trap_notice_setting.h"

#include <QCheckBox>
#include <QSignalSpy>
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

using namespace quenda;

namespace {

// Nine CRLF-separated lines in the order the first test reads them back: trap receiver, community,
// Telnet path and option, SSH path and option, locating server, port, interval. Tests also compare
// the file against this text to show that nothing was written.
constexpr auto kSettings = "Enable\r\npublic\r\n/usr/bin/telnet\r\n-x [IP] 23\r\n/usr/bin/ssh\r\n[IP]\r\nEnable\r\n4000\r\n30";

// Item texts in list order, so a test checks the order of the entries as well as which ones are
// present.
QStringList entries(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// Renders the widget; saved as NAME in $QUENDA_SCREENSHOT_DIR when that is set.
void saveScreenshot(QWidget& widget, const QString& name)
{
    // The widget is grabbed even when no folder is set, so an image that fails to render still
    // fails the test.
    const QImage image = widget.grab().toImage();
    EXPECT_FALSE(image.isNull());
    const QString folder = qEnvironmentVariable("QUENDA_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(image.save(folder + "/" + name));
    }
}

// Members are built in declaration order: m_dir comes first because m_directory and m_settings
// take its path, and m_prompter must exist before m_settings takes it.
class OptionsDialogTest : public ::testing::Test {
protected:
    std::unique_ptr<OptionsDialog> open(const std::string& text, OptionsDialog::ProgramChooser chooser = {})
    {
        // The file is rewritten and read again on every call, so the loop of the refused-value
        // test starts each case from the same text, reusing one ConsoleSettings.
        m_dir.write("settings.txt", text);
        m_settings.read();
        // The default chooser answers with an empty string, which the search test shows leaves the
        // path field unchanged.
        if (!chooser)
            chooser = [](const QString&) { return QString(); };
        return std::make_unique<OptionsDialog>(m_settings, m_directory, std::move(chooser));
    }

    test::TempDir m_dir;
    test::RecordingPrompter m_prompter;
    WorkingDirectory m_directory{m_dir.path()};
    ConsoleSettings m_settings{m_dir.file("settings.txt"), m_prompter};
};

TEST_F(OptionsDialogTest, ShowsTheFileAndEnablesFieldsByTheLists)
{
    auto dialog = open(kSettings);
    EXPECT_EQ(dialog->windowTitle(), "Options");
    EXPECT_EQ(entries(dialog->trapReceiverList()), (QStringList{"Enable", "Disable"}));
    EXPECT_EQ(entries(dialog->locatingServerList()), (QStringList{"Disable", "Enable"}));
    EXPECT_EQ(dialog->trapReceiverList()->currentText(), "Enable");
    EXPECT_EQ(dialog->locatingServerList()->currentText(), "Enable");
    EXPECT_EQ(dialog->field(OptionsField::Community)->text(), "public");
    EXPECT_EQ(dialog->field(OptionsField::TelnetPath)->text(), "/usr/bin/telnet");
    EXPECT_EQ(dialog->field(OptionsField::TelnetOption)->text(), "-x [IP] 23");
    EXPECT_EQ(dialog->field(OptionsField::SshPath)->text(), "/usr/bin/ssh");
    EXPECT_EQ(dialog->field(OptionsField::SshOption)->text(), "[IP]");
    EXPECT_EQ(dialog->field(OptionsField::Port)->text(), "4000");
    EXPECT_EQ(dialog->field(OptionsField::Port)->maxLength(), 5);
    EXPECT_EQ(dialog->field(OptionsField::Interval)->text(), "30");
    EXPECT_TRUE(dialog->trapReceiverList()->isEnabled());
    EXPECT_TRUE(dialog->field(OptionsField::Community)->isEnabled());
    EXPECT_TRUE(dialog->field(OptionsField::Port)->isEnabled());
    dialog->show();
    saveScreenshot(*dialog, "options_dialog.png");

    // Index 1 of the trap list is "Disable", and index 0 of the locating list is "Disable", as the
    // list order checked above shows.
    dialog->trapReceiverList()->setCurrentIndex(1);
    EXPECT_FALSE(dialog->field(OptionsField::Community)->isEnabled());
    dialog->locatingServerList()->setCurrentIndex(0);
    EXPECT_FALSE(dialog->field(OptionsField::Port)->isEnabled());
    dialog->locatingServerList()->setCurrentIndex(1);
    EXPECT_TRUE(dialog->field(OptionsField::Port)->isEnabled());

}

TEST_F(OptionsDialogTest, UnknownLocatingLineSelectsNothingAndUnsupportedReceiverLocksItsList)
{
    // This is set before the dialog is built, so the dialog sees the receiver as unsupported from
    // the start.
    m_settings.setTrapReceiverSupported(false);
    // The seventh line "On" is neither "Disable" nor "Enable". The file's "Enable" for the
    // receiver is still shown as "Disable" because the receiver is unsupported.
    auto dialog = open("Enable\r\npublic\r\nt\r\n[IP]\r\n\r\n[IP]\r\nOn\r\n4000\r\n30");
    EXPECT_EQ(dialog->locatingServerList()->currentIndex(), -1);
    EXPECT_FALSE(dialog->field(OptionsField::Port)->isEnabled());
    EXPECT_EQ(dialog->trapReceiverList()->currentText(), "Disable");
    EXPECT_FALSE(dialog->trapReceiverList()->isEnabled());
    EXPECT_FALSE(dialog->field(OptionsField::Community)->isEnabled());
}

TEST_F(OptionsDialogTest, RefusedValueLeavesTheDialogOpenWithTheFieldFocusedAndSelected)
{
    struct Case {
        const char* port;
        const char* interval;
        OptionsField field;
        const char* message;
    };
    // Both port bounds are exclusive: 1024 and 65535 are refused, while the Set test accepts 1025.
    // An interval of 10 is refused, while 11 is accepted.
    const Case cases[] = {
        {"1024", "30", OptionsField::Port, "The Listen port of locating server must be greater than 1024"},
        {"65535", "30", OptionsField::Port, "The Listen port of locating server must be less than 65535"},
        {"4000", "10", OptionsField::Interval, "Monitoring interval must be greater than 10"},
    };
    for (const Case& c : cases) {
        // The message count below is then exactly one for this case, not summed over the loop.
        m_prompter.clear();
        auto dialog = open(kSettings);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        dialog->field(OptionsField::Port)->setText(c.port);
        dialog->field(OptionsField::Interval)->setText(c.interval);
        // Focus starts on another field, so finding it on the refused field later shows that the
        // dialog moved it there.
        dialog->field(OptionsField::Community)->setFocus();
        QTest::mouseClick(dialog->setButton(), Qt::LeftButton);

        QLineEdit* refused = dialog->field(c.field);
        EXPECT_TRUE(dialog->isVisible()) << c.port;
        EXPECT_EQ(dialog->result(), QDialog::Rejected) << c.port;
        EXPECT_TRUE(refused->hasFocus()) << c.port;
        EXPECT_EQ(QApplication::focusWidget(), refused) << c.port;
        EXPECT_EQ(refused->selectedText(), refused->text()) << c.port;
        EXPECT_FALSE(refused->selectedText().isEmpty()) << c.port;
        ASSERT_EQ(m_prompter.messages().size(), 1u) << c.port;
        EXPECT_EQ(m_prompter.messages()[0].text, c.message);
        EXPECT_EQ(m_dir.read("settings.txt"), kSettings);
    }
}

TEST_F(OptionsDialogTest, SetWritesTheNineLinesAndCloses)
{
    auto dialog = open(kSettings);
    dialog->show();
    // Both cleared fields are written back with fixed text: the empty community becomes "tavrin"
    // and the empty Telnet option becomes "[IP]", as the expected file shows.
    dialog->field(OptionsField::Community)->clear();
    dialog->field(OptionsField::TelnetOption)->clear();
    dialog->locatingServerList()->setCurrentIndex(0);
    dialog->field(OptionsField::Port)->setText("1025");
    dialog->field(OptionsField::Interval)->setText("11");
    dialog->setButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_dir.read("settings.txt"),
              "Enable\r\ntavrin\r\n/usr/bin/telnet\r\n[IP]\r\n/usr/bin/ssh\r\n[IP]\r\nDisable\r\n1025\r\n11");
    EXPECT_EQ(m_settings.line(SettingTrapCommunity), "tavrin");
    EXPECT_TRUE(m_prompter.entries().empty());
}

TEST_F(OptionsDialogTest, TrapNotificationsAreAStoredChoiceBesideTheNineLines)
{
    TrapNoticeSetting setting;
    EXPECT_TRUE(setting.isEnabled()) << "on unless turned off";
    auto dialog = open(kSettings);
    EXPECT_FALSE(dialog->trapNoticeBox()->isVisibleTo(dialog.get())) << "offered only with a setting to keep it";
    dialog->setTrapNoticeSetting(&setting);
    dialog->show();
    ASSERT_TRUE(dialog->trapNoticeBox()->isVisible());
    EXPECT_TRUE(dialog->trapNoticeBox()->isChecked());
    saveScreenshot(*dialog, "options_trap_notifications.png");

    // A refused Set keeps the old choice.
    QSignalSpy changed(&setting, &TrapNoticeSetting::changed);
    dialog->trapNoticeBox()->setChecked(false);
    // 70000 is above the port limit, so this Set is refused, and the unchecked box must not reach
    // the setting.
    dialog->field(OptionsField::Port)->setText("70000");
    dialog->setButton()->click();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(setting.isEnabled());
    EXPECT_TRUE(changed.isEmpty());

    dialog->field(OptionsField::Port)->setText("4000");
    dialog->setButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(setting.isEnabled());
    ASSERT_EQ(changed.size(), 1);
    EXPECT_FALSE(changed.front().at(0).toBool());
    // The notice choice lives only in TrapNoticeSetting, and the nine lines stay as they were
    // written.
    EXPECT_EQ(m_dir.read("settings.txt"), kSettings) << "the file keeps its nine lines";
    // Kept for the next start.
    EXPECT_FALSE(TrapNoticeSetting().isEnabled());
    setting.setEnabled(true);
    EXPECT_TRUE(TrapNoticeSetting().isEnabled());
}

TEST_F(OptionsDialogTest, EnterDoesNothingAndListsTakeOnlyTabAndArrows)
{
    auto dialog = open(kSettings);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    dialog->field(OptionsField::Port)->setFocus();
    // Return on a field and Enter on the dialog are both sent; neither may close the dialog or
    // write the file.
    QTest::keyClick(dialog->field(OptionsField::Port), Qt::Key_Return);
    QTest::keyClick(dialog.get(), Qt::Key_Enter);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(m_dir.read("settings.txt"), kSettings);

    QComboBox* list = dialog->trapReceiverList();
    list->setFocus();
    // A letter key and Space must neither change the entry nor open the popup; only the Down arrow
    // moves to "Disable", which also turns Community off.
    QTest::keyClick(list, Qt::Key_D);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(list->currentText(), "Enable");
    EXPECT_FALSE(list->view()->isVisible());
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentText(), "Disable");
    EXPECT_FALSE(dialog->field(OptionsField::Community)->isEnabled());
}

TEST_F(OptionsDialogTest, SearchPutsTheChosenProgramInItsFieldAndComesBackToTheWorkingFolder)
{
    QStringList titles;
    QString answer = "/opt/emulators/term";
    auto dialog = open(kSettings, [&](const QString& title) {
        titles << title;
        // Moving to the root folder here lets the test check that the dialog returns to the
        // working folder. The comparison uses the canonical path, which has its symbolic links
        // resolved.
        QDir::setCurrent(QDir::rootPath());
        return answer;
    });
    // The false button fills the Telnet path, and the true button fills the SSH path.
    dialog->searchButton(false)->click();
    EXPECT_EQ(dialog->field(OptionsField::TelnetPath)->text(), "/opt/emulators/term");
    EXPECT_EQ(QDir::currentPath(), QDir(QString::fromStdString(m_dir.path())).canonicalPath());
    // An empty answer works like a cancelled search, so the SSH path keeps "/usr/bin/ssh".
    answer.clear();
    dialog->searchButton(true)->click();
    EXPECT_EQ(dialog->field(OptionsField::SshPath)->text(), "/usr/bin/ssh");
    EXPECT_EQ(titles, (QStringList{"Search emulator-file for Telnet", "Search emulator-file for SSH"}));
}

TEST(OptionsCommand, OpensTheDialogFromTheMainWindow)
{
    test::TempDir dir;
    test::RecordingPrompter prompter;
    dir.write("settings.txt", kSettings);
    Console console(WorkingDirectory(dir.path()), prompter, [] { return true; });
    MainWindowOptions options;
    options.manageDevices = false;
    const std::unique_ptr<MainWindow> window = composeMainWindow(console, options);
    window->show();
    QString title;
    QString community;
    // The zero timer fires once the command has opened the modal dialog. If no OptionsDialog is
    // the active modal widget, nothing is recorded and the checks below fail.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            dialog->field(OptionsField::Community)->setText("lab");
            community = dialog->field(OptionsField::Community)->text();
            dialog->setButton()->click();
        }
    });
    window->action(CommandId::Options)->trigger();
    EXPECT_EQ(title, "Options");
    EXPECT_EQ(community, "lab");
    // After Set, the console's own settings hold the new community.
    EXPECT_EQ(console.settings()[SettingTrapCommunity], "lab");
}

}  // namespace
