/*
 * Tests the trap log dialog against log files written into a temporary directory: today's file
 * with twelve alternating Link Down and Link Up records, yesterday's with one Cold Start, and an
 * "others" file from an unregistered sender. The fixture reads settings and the device list before
 * any dialog is built, because the dialog takes the console's devices when it is constructed. The
 * tests drive the date picker, device choice and search box and then read the shown text and
 * selection, with messages caught by the recording prompter.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "app/console.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"
#include "traps/gui/trap_log_dialog.h"
#include "traps/gui/trap_log_view.h"

namespace quenda {
namespace {

std::string record(const std::string& ip, const std::string& oid, const std::string& time)
{
    // Each record is seven CRLF-ended lines: the lone space, the "[ Trap-V2 ]" header, then IP,
    // SysUpTime, TrapOID, Port and Time.
    return " \r\n[ Trap-V2 ]\r\nIP : " + ip + "\r\nSysUpTime : 0:20:34.56\r\nTrapOID : " + oid +
           "\r\nPort : 1\r\nTime : " + time + " \r\n";
}

std::string fileName(const QDate& date)
{
    // Log files are named by their date as eight digits, year then month then day, followed by
    // ".txt".
    return date.toString("yyyyMMdd").toStdString() + ".txt";
}

class TrapLogDialogTest : public ::testing::Test {
protected:
    TrapLogDialogTest()
    {
        m_dir.write("Registration.txt", "lab 127.0.0.1 00:90:e8:00:00:01 07 1.2 1 Quick STATUS_EMPTY_ID\n");
        std::string today;
        // Even i gives Link Down and odd i gives Link Up; the minute digit is i % 10, so i = 10
        // and 11 reuse minutes 0 and 1.
        for (int i = 0; i < 12; ++i)
            today += record("127.0.0.1", i % 2 ? "Link Up" : "Link Down", "Sat Dec 12 10:0" + std::to_string(i % 10) + ":00 2026");
        m_dir.write("trap/" + fileName(m_today), today);
        // Yesterday holds a different OID so that switching dates visibly changes the content.
        m_dir.write("trap/" + fileName(m_today.addDays(-1)), record("127.0.0.1", "Cold Start", "Fri Dec 11 09:00:00 2026"));
        m_dir.write("trap/others/" + fileName(m_today), record("127.0.0.9", "Warm Start", "Sat Dec 12 08:00:00 2026"));
        m_console.readSettings();
        m_console.deviceList().readDeviceList();
    }

    std::string shown() const { return m_dialog->content()->text(); }

    // Taken once at construction, so the files written and the dates picked later name the same
    // day.
    QDate m_today = QDate::currentDate();
    test::TempDir m_dir;
    test::RecordingPrompter m_prompter;
    Console m_console{WorkingDirectory(m_dir.path()), m_prompter, [] { return false; }};
    std::unique_ptr<TrapLogDialog> m_dialog;
};

TEST_F(TrapLogDialogTest, OpensOnTodayOfAllDevicesAndEveryDateChangeLoads)
{
    m_dialog = std::make_unique<TrapLogDialog>(m_console.workingDirectory(), m_console.prompter(), m_console.devices());
    EXPECT_EQ(m_dialog->windowTitle(), "SNMP Trap");
    // Three choices: all devices, others, then one per registered device, named by its MAC.
    ASSERT_EQ(m_dialog->deviceChoice()->count(), 3);
    EXPECT_EQ(m_dialog->deviceChoice()->itemText(0), "All of the probed Device");
    EXPECT_EQ(m_dialog->deviceChoice()->itemText(1), "Others");
    EXPECT_EQ(m_dialog->deviceChoice()->itemText(2), "00:90:e8:00:00:01");
    EXPECT_EQ(m_dialog->deviceChoice()->currentIndex(), 0);
    EXPECT_NE(shown().find("Link Down"), std::string::npos);
    // Seven lines a record; the last line end is not shown.
    EXPECT_EQ(m_dialog->content()->lineCount(), 12 * 7);

    // Two rounds, so switching back to a date that was already loaded must load it again.
    for (int round = 0; round < 2; ++round) {
        m_dialog->datePicker()->setDate(m_today.addDays(-1));
        EXPECT_NE(shown().find("Cold Start"), std::string::npos) << round;
        m_dialog->datePicker()->setDate(m_today);
        EXPECT_NE(shown().find("Link Down"), std::string::npos) << round;
    }
    m_dialog->deviceChoice()->setCurrentIndex(1);
    EXPECT_NE(shown().find("Warm Start"), std::string::npos);
    m_dialog->deviceChoice()->setCurrentIndex(2);
    // None of the files written holds records for this choice, so it shows nothing, and the empty
    // view raises no message.
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(m_prompter.entries().empty());
}

TEST_F(TrapLogDialogTest, FindSelectsTheHitAndF3GoesOn)
{
    m_dialog = std::make_unique<TrapLogDialog>(m_console.workingDirectory(), m_console.prompter(), m_console.devices());
    m_dialog->show();
    m_dialog->activateWindow();
    // Key clicks only reach an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
    m_dialog->searchText()->setText("Link Up");
    // Return in the search box runs the find; the selection's position is an index into the shown
    // text.
    QTest::keyClick(m_dialog->searchText(), Qt::Key_Return);
    ASSERT_TRUE(m_dialog->content()->selection());
    const size_t first = m_dialog->content()->selection()->position;
    EXPECT_EQ(shown().substr(first, 7), "Link Up");
    // F3 on the content searches on from the current hit, so the next selection lies further on.
    QTest::keyClick(m_dialog->content(), Qt::Key_F3);
    ASSERT_TRUE(m_dialog->content()->selection());
    EXPECT_GT(m_dialog->content()->selection()->position, first);
    EXPECT_EQ(shown().substr(m_dialog->content()->selection()->position, 7), "Link Up");

    m_dialog->searchText()->setText("Link Up");
    m_dialog->find();
    m_dialog->resize(620, 420);
    const QString path = QDir::temp().filePath("quenda-trap-log-dialog.png");
    ASSERT_TRUE(m_dialog->grab().save(path));
    m_dialog->searchText()->setText("nowhere");
    m_dialog->find();
    // A miss clears the selection and tells the user through the prompter.
    EXPECT_FALSE(m_dialog->content()->selection());
    ASSERT_FALSE(m_prompter.entries().empty());
    EXPECT_EQ(m_prompter.entries().back().text, "Search string not found!");
}

}  // namespace
}  // namespace quenda
