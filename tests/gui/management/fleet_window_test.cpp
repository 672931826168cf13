// Commands on several devices chosen in the window's device list, against virtual devices in
// the test's own network namespace: one saved configuration loaded into each, a reboot of
// each after one question, and the export of the chosen rows.
#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include "app/console.h"
#include "app/gui/composition.h"
#include "app/gui/main_window.h"
#include "config/gui/configuration_file_chooser.h"
#include "history/history_reader.h"
#include "inventory/device_export.h"
#include "inventory/device_json.h"
#include "inventory/gui/device_list_pane.h"
#include "inventory/gui/device_list_view.h"
#include "management/gui/fleet_commands.h"
#include "management/gui/fleet_result_dialog.h"
#include "support/operation_end_waiter.h"
#include "support/recording_prompter.h"
#include "support/screenshot.h"
#include "support/temp_dir.h"
#include "support/virtual_fleet.h"

namespace quenda {
namespace {

// The saved configuration is always the same file; the export file is the test's to set.
class FixedChooser final : public ConfigurationFileChooser {
public:
    explicit FixedChooser(std::string path) : m_path(std::move(path)) {}
    // Save and load return the same path, so Load reads the file Save wrote.
    std::optional<std::string> chooseFileToSave(const std::string&) override { return m_path; }
    std::optional<std::string> chooseFileToLoad() override { return m_path; }
    // Without an export path no file is chosen; the test sets one before each export.
    std::optional<std::string> chooseExportFile() override { return exportPath; }

    std::optional<std::string> exportPath;

private:
    std::string m_path;
};

class FleetWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Four devices; "other" is the one the fleet load reports as not matching.
        m_dir.write("Registration.txt", "one 127.0.7.1 00:90:e8:70:00:01 03 2.1 1 Quick STATUS_EMPTY_ID\n"
                                        "two 127.0.7.2 00:90:e8:70:00:02 03 2.1 1 Quick STATUS_EMPTY_ID\n"
                                        "other 127.0.7.3 00:90:e8:70:00:03 01 2.1 1 Quick STATUS_EMPTY_ID\n"
                                        "three 127.0.7.4 00:90:e8:70:00:04 03 2.1 2 Quick STATUS_EMPTY_ID\n");
        std::string pwd;
        // One pwd.ini section per device with the same ID and password and the MAC in upper case;
        // i=2 gives section [2] with MAC 00:90:E8:70:00:02.
        for (int i = 1; i <= 4; ++i)
            pwd += "\n[" + std::to_string(i) + "]\nMAC : 00:90:E8:70:00:0" + std::to_string(i) +
                   " \nID : u \nPassword : p \n";
        m_dir.write("pwd.ini", pwd);
        // The virtual fleet serves the same four devices; TearDown expects its stop to return 0.
        ASSERT_TRUE(m_fleet.start({.shippedData = true,
                                   .devices = {"127.0.7.1 00:90:e8:70:00:01 03 2.1 1 one",
                                               "127.0.7.2 00:90:e8:70:00:02 03 2.1 1 two",
                                               "127.0.7.3 00:90:e8:70:00:03 01 2.1 1 other",
                                               "127.0.7.4 00:90:e8:70:00:04 03 2.1 2 three"},
                                   .failOnMalformed = true}));
        m_console = std::make_unique<Console>(WorkingDirectory(m_dir.path()), m_prompter, [] { return false; });
        m_window = composeMainWindow(*m_console, MainWindowOptions{{500, 1000, 1000, 500, 500, 20, 100, 10}, m_chooser, true});
        // Waits on the management session's engine for the end of each operation.
        m_ended = std::make_unique<test::OperationEndWaiter>(managementSessionOf(*m_window).engine());
        m_window->resize(1100, 700);
        m_window->show();
    }

    void TearDown() override
    {
        // The window closes before the fleet stops; a nonzero stop prints the fleet's error
        // output.
        m_window->close();
        EXPECT_EQ(m_fleet.stop(), 0) << m_fleet.errorOutput();
    }

    DeviceListPane* pane() { return qobject_cast<DeviceListPane*>(m_window->dock(Pane::DeviceList)->widget()); }
    FleetCommands* fleet() { return m_window->findChild<FleetCommands*>("FleetCommands"); }
    // Clicks the centre of the row's first cell; with Ctrl the row is added to the chosen rows.
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        DeviceListView* view = pane()->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                          view->visualRect(view->model()->index(row, 0)).center());
    }
    // True once a Get ends; a click on a row starts one, so each click is followed by this wait.
    bool waitForGet() { return m_ended->waitFor(Operation::Get).has_value(); }
    // Saves the first device's configuration with the baud rate changed to 38400 as one.CNF;
    // the display row of the baud rate.
    int saveChangedBaudRate()
    {
        // Returns -1 if the Get never ends or Save writes no one.CNF.
        clickRow(0);
        if (!waitForGet())
            return -1;
        ManagementSession& session = managementSessionOf(*m_window);
        ConfigurationListModel& list = session.configurationList();
        // The display row is the model row of the parameter minus the list's first model row.
        const int baud = session.parameters().findRowByIdentifier("5.1.2") - list.firstModelRow();
        // The row is marked and changed before Save; clearing the marks afterwards leaves the
        // window with no pending change.
        list.markModified(baud);
        list.setValueByDisplayRow(baud, "38400  bps");
        m_window->action(CommandId::Save)->trigger();
        list.clearAllModifiedMarks();
        return m_dir.exists("one.CNF") ? baud : -1;
    }
    // The device's history of kind kind.
    std::vector<HistoryEvent> history(const char* mac, const char* kind)
    {
        QString error;
        // Reads events filtered by MAC and kind; on failure the error is reported and an empty
        // list returned.
        const auto events = readHistory(QString::fromStdString(m_dir.path()), {mac, 0, kind, 0}, &error);
        EXPECT_TRUE(events) << error.toStdString();
        return events.value_or(std::vector<HistoryEvent>{});
    }
    // The device's one load event: its details (file, changes).
    QJsonObject onlyLoad(const char* mac)
    {
        const std::vector<HistoryEvent> events = history(mac, "load");
        EXPECT_EQ(events.size(), 1u) << mac;
        // The details are JSON text; without an event an empty object is returned.
        return events.empty() ? QJsonObject()
                              : QJsonDocument::fromJson(QByteArray::fromStdString(events.front().details)).object();
    }
    // The result table of the last fleet command: "device result" per row.
    QStringList results()
    {
        QStringList rows;
        FleetResultDialog* dialog = fleet()->resultDialog();
        // Without a result dialog the list is empty, as after a No to a fleet reboot.
        if (!dialog)
            return rows;
        for (int row = 0; row < dialog->table()->rowCount(); ++row)
            rows << dialog->table()->item(row, 0)->text() + " " + dialog->table()->item(row, 1)->text();
        return rows;
    }
    // "parameter: old -> new" of each change of a history event's details.
    static QStringList changes(const QJsonObject& details)
    {
        QStringList lines;
        // A Baud Rate change from "9600  bps" to "38400  bps" gives "Baud Rate: 9600  bps -> 38400
        // bps".
        for (const QJsonValue& change : details.value("changes").toArray())
            lines << change["parameter"].toString() + ": " + change["old"].toString() + " -> " +
                         change["new"].toString();
        return lines;
    }

    test::TempDir m_dir;
    // Declared after m_dir, so it is built after the directory it is given.
    test::VirtualFleet m_fleet{m_dir};
    test::RecordingPrompter m_prompter;
    std::unique_ptr<Console> m_console;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<test::OperationEndWaiter> m_ended;
    // Both save and load point at one.CNF in the working directory.
    std::shared_ptr<FixedChooser> m_chooser = std::make_shared<FixedChooser>(m_dir.file("one.CNF"));
};

TEST_F(FleetWindow, LoadIntoChosenDevicesWritesEachAndGoesPastOneThatDoesNotMatch)
{
    // A saved configuration of "one" with a changed baud rate.
    const int baud = saveChangedBaudRate();
    // A negative result means the Get or the save failed.
    ASSERT_GE(baud, 0);
    ManagementSession& session = managementSessionOf(*m_window);
    ConfigurationListModel& list = session.configurationList();

    EXPECT_FALSE(m_window->action(CommandId::FleetLoad) == nullptr);
    // Row 1 replaces the selection; Ctrl-clicks on rows 2 and 3 add to it, each followed by the
    // Get it starts.
    clickRow(1);
    ASSERT_TRUE(waitForGet());
    clickRow(2, Qt::ControlModifier);
    ASSERT_TRUE(waitForGet());
    clickRow(3, Qt::ControlModifier);
    ASSERT_TRUE(waitForGet());
    ASSERT_EQ(pane()->chosenTableRows(), (QList<int>{1, 2, 3}));
    ASSERT_TRUE(m_window->action(CommandId::FleetLoad)->isEnabled());

    // Cleared so that the question count below covers only the fleet load.
    m_prompter.clear();
    m_prompter.queueAnswer(Answer::Ok);      // Set Confirm, for every device
    m_prompter.queueAnswer(Answer::Cancel);  // no reboot after the set, for every device
    QSignalSpy finished(fleet(), &FleetCommands::finished);
    m_window->action(CommandId::FleetLoad)->trigger();
    // finished is already counted once when trigger returns, so the whole load runs within the
    // trigger.
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(results(), (QStringList{"two (127.0.7.2) written", "other (127.0.7.3) not matching",
                                      "three (127.0.7.4) written"}));
    // Two questions in all, though three devices take part.
    int questions = 0;
    for (const auto& entry : m_prompter.entries())
        questions += entry.kind == test::RecordingPrompter::Kind::Question;
    EXPECT_EQ(questions, 2) << "each confirmation is asked once for the whole fleet";
    ASSERT_NE(fleet()->resultDialog(), nullptr);
    // "other" does not match, so two of the three are done.
    EXPECT_EQ(fleet()->resultDialog()->findChild<QLabel*>("FleetSummary")->text(), "2 of 3 devices done.");
    test::saveScreenshot(*fleet()->resultDialog(), "fleet_load_results.png");
    // Row 3 was the last row clicked and stays the selected device.
    EXPECT_EQ(m_console->devices().selectedRow(), 3) << "the window's selected device stays";

    // Read back in the window: the value arrived, the name stayed the device's own.
    clickRow(1);
    ASSERT_TRUE(waitForGet());
    // Device two now holds the changed baud rate.
    EXPECT_EQ(list.value(baud), "38400  bps");
    // The row of parameter 1.1.3 still reads two.
    EXPECT_EQ(list.value(session.parameters().findRowByIdentifier("1.1.3") - list.firstModelRow()), "two");

    // The history holds one load for each device that took it, with the baud rate's old and new
    // value, and nothing written for the one that did not match.
    // The fleet keeps each device's name and address: the baud rate is the one change.
    EXPECT_EQ(changes(onlyLoad("00:90:e8:70:00:02")), QStringList{"Baud Rate: 9600  bps -> 38400  bps"});
    // The load event names the file it came from.
    EXPECT_EQ(onlyLoad("00:90:e8:70:00:02").value("file").toString(), "one.CNF");
    // The device that did not match has no load event.
    EXPECT_TRUE(history("00:90:e8:70:00:03", "load").empty());
    EXPECT_EQ(changes(onlyLoad("00:90:e8:70:00:04")), QStringList{"Baud Rate: 9600  bps -> 38400  bps"});
}

TEST_F(FleetWindow, LoadIntoTheSelectedDeviceAndSetLeaveOneLoadEvent)
{
    const int baud = saveChangedBaudRate();
    ASSERT_GE(baud, 0);
    clickRow(1);
    ASSERT_TRUE(waitForGet());
    ConfigurationListModel& list = managementSessionOf(*m_window).configurationList();
    // Load fills the configuration view; Set writes the marked rows to the device.
    m_window->action(CommandId::Load)->trigger();
    // Load marks the baud rate row as modified with the file's value.
    ASSERT_TRUE(list.isModified(baud));
    m_prompter.queueAnswer(Answer::Ok);      // Set Confirm
    m_prompter.queueAnswer(Answer::Cancel);  // no reboot now
    m_window->action(CommandId::Set)->trigger();
    // Waits for Set to end before the history is read.
    ASSERT_TRUE(m_ended->waitFor(Operation::Set).has_value());

    // The whole file was loaded, the saved device's name and address with it.
    const QJsonObject load = onlyLoad("00:90:e8:70:00:02");
    EXPECT_EQ(load.value("file").toString(), "one.CNF");
    // Here the whole file applies, so the name and address change too, unlike the fleet load where
    // the baud rate was the one change.
    EXPECT_EQ(changes(load), (QStringList{"Device Name: two -> one", "IP Address: 127.0.7.2 -> 127.0.7.1",
                                          "Baud Rate: 9600  bps -> 38400  bps"}));
    EXPECT_TRUE(history("00:90:e8:70:00:02", "set").empty()) << "a loaded file's set is a load";
}

TEST_F(FleetWindow, RebootOfChosenDevicesAsksOnceNamingTheCount)
{
    clickRow(0);
    ASSERT_TRUE(waitForGet());
    clickRow(3, Qt::ControlModifier);
    ASSERT_TRUE(waitForGet());
    ASSERT_TRUE(m_window->action(CommandId::FleetReboot)->isEnabled());

    m_prompter.clear();
    m_window->action(CommandId::FleetReboot)->trigger();  // answered No
    // A single question is asked for both chosen devices.
    ASSERT_EQ(m_prompter.entries().size(), 1u);
    EXPECT_EQ(m_prompter.entries()[0].question, QuestionId::FleetReboot);
    EXPECT_EQ(m_prompter.entries()[0].caption, "Reboot");
    // The count in the text is the number of chosen rows, here 2.
    EXPECT_EQ(m_prompter.entries()[0].text, "Reboot the 2 chosen devices?");
    EXPECT_EQ(fleet()->resultDialog(), nullptr) << "No reboots nothing";

    m_prompter.clear();
    m_prompter.queueAnswer(Answer::Yes);
    m_window->action(CommandId::FleetReboot)->trigger();
    ASSERT_FALSE(m_prompter.entries().empty());
    EXPECT_EQ(m_prompter.entries()[0].question, QuestionId::FleetReboot);
    // Results follow the list order of the chosen rows, 0 and 3.
    EXPECT_EQ(results(), (QStringList{"one (127.0.7.1) rebooted", "three (127.0.7.4) rebooted"}));
    // After the first entry no further question is asked.
    for (size_t i = 1; i < m_prompter.entries().size(); ++i)
        EXPECT_NE(m_prompter.entries()[i].kind, test::RecordingPrompter::Kind::Question)
            << m_prompter.entries()[i].text << ": no question per device after the one for all";
    for (const auto& entry : m_prompter.entries())
        EXPECT_NE(entry.caption, "Done") << "the result table tells each reboot, not a box per device";
}

TEST_F(FleetWindow, ExportWritesTheChosenOrEveryRowAsTheListCommandDoes)
{
    clickRow(1);
    ASSERT_TRUE(waitForGet());
    clickRow(3, Qt::ControlModifier);
    ASSERT_TRUE(waitForGet());
    // The expected contents come from the same export functions, over rows 1 and 3 or over every
    // row.
    const std::vector<DeviceRow> chosen{m_console->devices().row(1), m_console->devices().row(3)};
    const std::vector<DeviceRow>& all = m_console->devices().rows();
    const struct {
        CommandId command;
        const char* file;
        std::string expected;
    } cases[] = {
        {CommandId::ExportChosenDevices, "chosen.csv", devicesCsv(chosen)},
        {CommandId::ExportChosenDevices, "chosen.JSON", devicesJsonDocument(chosen).toStdString()},
        {CommandId::ExportAllDevices, "all.csv", devicesCsv(all)},
        {CommandId::ExportAllDevices, "all.json", devicesJsonDocument(all).toStdString()},
    };
    for (const auto& c : cases) {
        // Each case sets the path the chooser returns before triggering the command.
        m_chooser->exportPath = m_dir.file(c.file);
        ASSERT_TRUE(m_window->action(c.command)->isEnabled()) << c.file;
        m_window->action(c.command)->trigger();
        ASSERT_TRUE(m_dir.exists(c.file)) << c.file;
        EXPECT_EQ(m_dir.read(c.file), c.expected) << c.file;
    }
    EXPECT_TRUE(m_prompter.messages().empty());

    // A path in a missing folder makes the export fail with one message captioned Export whose
    // cause names the folder.
    m_chooser->exportPath = m_dir.file("no-such-folder/chosen.csv");
    m_window->action(CommandId::ExportChosenDevices)->trigger();
    ASSERT_EQ(m_prompter.messages().size(), 1u);
    EXPECT_EQ(m_prompter.messages()[0].caption, "Export");
    EXPECT_NE(m_prompter.messages()[0].cause.find("no-such-folder"), std::string::npos);
}

}  // namespace
}  // namespace quenda
