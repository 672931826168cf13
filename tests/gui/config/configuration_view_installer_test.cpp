/*
 * Tests the configuration view that installConfigurationView wires into a main window composed
 * from a console: class and port filters, Save, Load, Clear, Compare, Revert, Undo and Refresh,
 * and the view's context menu. Get and port-mode requests are recorded as text in m_log, so each
 * test checks exactly which requests an action caused. The recording prompter records messages and
 * answers questions from its queue. Definitions load through a RequestBuilder using the shipped
 * data folder, and every save or load uses saved.CNF in the temporary folder through FixedChooser.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QTest>

#include <functional>

#include "app/console.h"
#include "app/gui/command_registry.h"
#include "app/gui/composition.h"
#include "app/gui/main_window.h"
#include "app/gui/shell.h"
#include "config/configuration_list_model.h"
#include "config/gui/configuration_file_chooser.h"
#include "config/gui/configuration_cell_delegate.h"
#include "config/gui/configuration_view.h"
#include "config/gui/configuration_view_installer.h"
#include "config/request_builder.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

// Answers both dialogs with one fixed path, so each save and load in a test uses the same file.
class FixedChooser final : public ConfigurationFileChooser {
public:
    explicit FixedChooser(std::string path) : m_path(std::move(path)) {}
    std::optional<std::string> chooseFileToSave(const std::string&) override { return m_path; }
    std::optional<std::string> chooseFileToLoad() override { return m_path; }

private:
    std::string m_path;
};

// The shipped QX400 (product "01", firmware 2.1, four ports): System, Administration,
// Network, SNMP, Serial Port (entry 5, 84 rows) and Locating Server.
DeviceRow qx400(std::string_view productId = "01")
{
    DeviceRow row;
    row.fields = {"dev", "127.0.0.2", "00:11:22:aa:bb:cc", std::string(productId), "2.1", "1", "4", "Quick",
                  std::string(kStatusGetSuccess)};
    return row;
}

class ConfigurationViewInstallerTest : public ::testing::Test {
protected:
    ConfigurationViewInstallerTest()
    {
        m_window = composeMainWindow(m_console, MainWindowOptions{{}, {}, false});
        // Each request appends a line to m_log: a get with its argument, or port mode on or off.
        ConfigurationRequests requests{[this](int argument) { m_log.push_back("get " + std::to_string(argument)); },
                                       [this](bool on) { m_log.push_back(on ? "port mode on" : "port mode off"); }};
        m_view = installConfigurationView(m_window->shell(), configurationViewOf(*m_window),
                                          {m_console.deviceList(), m_console.prompter(), m_console.workingDirectory()},
                                          m_list, requests,
                                          std::make_shared<FixedChooser>(m_dir.file("saved.CNF")));
        m_window->show();
    }
    // Save and Load leave the console's working directory current: go back before it is removed.
    ~ConfigurationViewInstallerTest() override
    {
        m_window->close();
        std::filesystem::current_path(m_startDirectory);
    }

    void selectDevice(const DeviceRow& row)
    {
        // appendRow returns the new row's index, which is selected at once.
        m_console.devices().setSelectedRow(m_console.devices().appendRow(row));
    }
    void loadQx400()
    {
        // Fills the model and list from the shipped definition through the builder, as reading the
        // device would; takeLog afterwards shows it logs no request.
        ASSERT_TRUE(m_builder.buildGet(qx400(), m_slot, 0));
    }
    void choose(QComboBox* filter, int index)
    {
        // setCurrentIndex alone does not emit activated, which is the signal for a user's choice,
        // so it is emitted by hand.
        filter->setCurrentIndex(index);
        emit filter->activated(index);
    }
    // Returns the requests logged so far and empties the log.
    std::vector<std::string> takeLog() { return std::exchange(m_log, {}); }
    int rowOf(const std::string& identifier) const
    {
        for (int row = 0; row < m_list.displayRowCount(); ++row)
            if (m_list.identifier(row) == identifier)
                return row;
        return -1;
    }
    // The command as the menu of Save and Load offers it.
    QAction* compareInDeviceMenu() const
    {
        // Finds the menu among the Save action's associated objects. The action right after Save
        // in that menu is taken; the result is null if Save is last or no menu holds it.
        for (QObject* holder : m_window->action(CommandId::Save)->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(holder)) {
                const QList<QAction*> actions = menu->actions();
                const qsizetype next = actions.indexOf(m_window->action(CommandId::Save)) + 1;
                return next < actions.size() ? actions[next] : nullptr;
            }
        return nullptr;
    }

    std::filesystem::path m_startDirectory = std::filesystem::current_path();
    test::TempDir m_dir;
    test::RecordingPrompter m_prompter;
    Console m_console{WorkingDirectory(m_dir.path()), m_prompter, [] { return false; }};
    ParameterModel m_model{m_prompter};
    ConfigurationListModel m_list{m_model};
    CredentialSlot m_slot;
    RequestBuilder m_builder{WorkingDirectory(test::dataDir()), m_model, m_list, m_prompter, [] { return 100; }};
    std::unique_ptr<MainWindow> m_window;
    ConfigurationView* m_view = nullptr;
    std::vector<std::string> m_log;
};

TEST_F(ConfigurationViewInstallerTest, TheWindowsViewShowsTheList)
{
    EXPECT_EQ(m_view, configurationViewOf(*m_window));
    EXPECT_EQ(m_view->model(), &m_list);
    EXPECT_EQ(m_view->columnWidth(1), 172);
    const QList<QAction*> configure = m_view->configureMenu()->actions();
    EXPECT_EQ(configure, (QList<QAction*>{m_window->action(CommandId::ConfigureWeb),
                                          m_window->action(CommandId::ConfigureTelnet),
                                          m_window->action(CommandId::ConfigureSsh)}));
}

TEST_F(ConfigurationViewInstallerTest, DefinitionLoadRefillsTheClassFilter)
{
    loadQx400();
    QComboBox* classes = m_window->classFilter();
    // "All classes" and the six classes make seven entries, with Serial Port at 5. The port filter
    // stays disabled until a class with ports is chosen.
    ASSERT_EQ(classes->count(), 7);
    EXPECT_EQ(classes->itemText(0), "All classes");
    EXPECT_EQ(classes->itemText(5), "Serial Port");
    EXPECT_EQ(classes->currentIndex(), 0);
    EXPECT_FALSE(m_window->portFilter()->isEnabled());
}

TEST_F(ConfigurationViewInstallerTest, ClassAndPortChoicesRefillTheListAndRequestTheirGets)
{
    loadQx400();
    choose(m_window->classFilter(), 3);
    // Each class choice first turns port mode off and then requests a get of the chosen entry.
    // Choosing Serial Port (entry 5) shows 84 rows and enables the port filter.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"port mode off", "get 3"}));
    EXPECT_EQ(m_list.rowCount(), 8);
    EXPECT_FALSE(m_window->portFilter()->isEnabled());

    choose(m_window->classFilter(), 5);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"port mode off", "get 5"}));
    EXPECT_EQ(m_list.rowCount(), 84);
    EXPECT_TRUE(m_window->portFilter()->isEnabled());

    // The port entries are added by hand, leaving out the first entry of portFilterEntries(4).
    // Choosing entry 2 turns port mode on, gets port 2 and shows its 21 rows; entry 0 returns to
    // all ports and the class's get.
    m_window->portFilter()->addItems(ConfigurationListModel::portFilterEntries(4).mid(1));
    choose(m_window->portFilter(), 2);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"port mode on", "get 2"}));
    ASSERT_EQ(m_list.rowCount(), 21);
    EXPECT_EQ(m_list.data(m_list.index(0, 0)).toString(), "Serial Port/2");

    choose(m_window->portFilter(), 0);  // "All ports"
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"port mode off", "get 5"}));
    EXPECT_EQ(m_list.rowCount(), 84);
}

TEST_F(ConfigurationViewInstallerTest, EditsNotYetSentAreNotDroppedUnasked)
{
    selectDevice(qx400());
    loadQx400();
    const int baud = rowOf("5.1.2");
    const int alias = rowOf("5.2.1");
    ASSERT_GE(std::min(baud, alias), 0);
    // Two rows are edited and marked as modified, so the question counts 2 unsent values.
    for (const int row : {baud, alias}) {
        m_list.setValueByDisplayRow(row, "edited");
        m_list.markModified(row);
    }
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"class filter", [this] { choose(m_window->classFilter(), 3); }},
        {"re-read", [this] { emit m_window->shell().configurationRefreshRequested(); }},
    };
    // Each change asks once and is answered No: no request is logged, both edits stay, and the
    // class filter goes back to entry 0.
    for (const Case& c : cases) {
        m_prompter.clear();
        m_prompter.queueAnswer(Answer::No);
        c.change();
        ASSERT_EQ(m_prompter.entries().size(), 1u) << c.what;
        EXPECT_EQ(m_prompter.entries()[0].question, QuestionId::EditsDiscard);
        EXPECT_EQ(m_prompter.entries()[0].caption, "Configuration");
        EXPECT_EQ(m_prompter.entries()[0].text,
                  "2 changed values have not been sent to the device with Set.\nDiscard them? (No keeps the values "
                  "shown.)");
        EXPECT_TRUE(takeLog().empty()) << c.what << ": kept edits are not read over";
        EXPECT_EQ(m_list.value(baud), "edited") << c.what;
        EXPECT_TRUE(m_list.isModified(alias)) << c.what;
        EXPECT_EQ(m_window->classFilter()->currentIndex(), 0) << c.what << ": the filter goes back";
    }

    m_prompter.clear();
    // Answered Yes, the class choice goes ahead with its requests. The refresh that follows
    // requests a full get without a second question, because no edit is pending any more.
    m_prompter.queueAnswer(Answer::Yes);
    choose(m_window->classFilter(), 3);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"port mode off", "get 3"}));
    EXPECT_EQ(m_prompter.entries().size(), 1u);
    emit m_window->shell().configurationRefreshRequested();
    EXPECT_EQ(takeLog(), std::vector<std::string>{"get 0"}) << "discarded edits are not asked about again";
    EXPECT_EQ(m_prompter.entries().size(), 1u);
}

TEST_F(ConfigurationViewInstallerTest, RefreshRequestsAFullGetOnlyForASelectedDevice)
{
    // With no device, and then with a device that is not selected, refresh logs nothing; only with
    // row 0 selected is "get 0" requested.
    emit m_window->shell().configurationRefreshRequested();
    EXPECT_TRUE(takeLog().empty());
    m_console.devices().appendRow(qx400());
    emit m_window->shell().configurationRefreshRequested();
    EXPECT_TRUE(takeLog().empty());
    m_console.devices().setSelectedRow(0);
    emit m_window->shell().configurationRefreshRequested();
    EXPECT_EQ(takeLog(), std::vector<std::string>{"get 0"});
}

TEST_F(ConfigurationViewInstallerTest, SaveLoadAndClearCommandsWorkOnTheList)
{
    selectDevice(qx400());
    loadQx400();
    constexpr int kDeviceName = 2;  // the first read-write row
    m_list.setValueByDisplayRow(kDeviceName, "my device");
    m_window->commands().trigger(CommandId::Save);
    ASSERT_TRUE(m_dir.exists("saved.CNF"));
    const std::string start = "0 \t 01 \t 2.1 \n[0]\t <none>\n[1]\t <none>\n[2]\t my_device\n";
    EXPECT_EQ(m_dir.read("saved.CNF").substr(0, start.size()), start);

    // Clear asks once, about clearing passwords, and empties the list's values.
    m_prompter.queueAnswer(Answer::Yes);
    m_window->commands().trigger(CommandId::Clear);
    EXPECT_EQ(m_list.value(kDeviceName), "");
    ASSERT_EQ(m_prompter.entries().size(), 1u);
    EXPECT_EQ(m_prompter.entries()[0].question, QuestionId::PasswordsClear);
    m_prompter.clear();
    // Clear forgets every device's credentials; Load is offered again once the device is read.
    m_console.devices().setField(m_console.devices().selectedRow(), ColStatus, std::string(kStatusGetSuccess));
    // Load reads the file back: the name returns with its space and is marked as modified, with no
    // message.
    m_window->commands().trigger(CommandId::Load);
    EXPECT_EQ(m_list.value(kDeviceName), "my device");
    EXPECT_TRUE(m_list.isModified(kDeviceName));
    EXPECT_TRUE(m_prompter.entries().empty());
}

TEST_F(ConfigurationViewInstallerTest, DetailConfigurationRowOpensTheWindowsConfigureMenu)
{
    selectDevice(qx400("90"));
    loadQx400();
    // The detail row is appended after the class-1 rows. A left click at the centre of its
    // column-1 cell opens the view's configure menu.
    m_list.showClassEntry(1);
    m_list.appendDetailRow();
    const int last = m_list.rowCount() - 1;
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, m_view->visualRect(m_list.index(last, 1)).center());
    EXPECT_TRUE(m_view->configureMenu()->isVisible());
    m_view->configureMenu()->close();
}

TEST_F(ConfigurationViewInstallerTest, CompareMarksTheRowsWhoseValueDiffersFromTheSavedFile)
{
    QAction* compare = compareInDeviceMenu();
    ASSERT_NE(compare, nullptr) << "the command follows Save in its menu";
    EXPECT_EQ(compare->text(), "Compare with saved configuration...");
    selectDevice(qx400());
    loadQx400();
    // After saving a device name, a serial baud rate and a port alias, Compare finds nothing and
    // says so under the caption "Compare".
    const int name = rowOf("1.1.3");
    const int baud = rowOf("5.1.2");
    const int alias = rowOf("5.2.1");
    ASSERT_GE(std::min({name, baud, alias}), 0);
    m_list.setValueByDisplayRow(name, "rack one");
    m_list.setValueByDisplayRow(baud, "9600  bps");
    m_list.setValueByDisplayRow(alias, "Port 2");
    m_window->commands().trigger(CommandId::Save);

    compare->trigger();
    ASSERT_EQ(m_prompter.entries().size(), 1u);
    EXPECT_EQ(m_prompter.entries()[0].caption, "Compare");
    EXPECT_EQ(m_prompter.entries()[0].text, "No value differs from the saved configuration.");
    m_prompter.clear();

    // All three values change, but only baud and alias are marked, and a compare that marks rows
    // reports nothing.
    m_list.setValueByDisplayRow(name, "rack two");
    m_list.setValueByDisplayRow(baud, "38400  bps");
    m_list.setValueByDisplayRow(alias, "Console");
    compare->trigger();
    EXPECT_TRUE(m_prompter.entries().empty());
    EXPECT_FALSE(m_list.hasDifferenceMark(name)) << "the device's own name is not carried from unit to unit";
    for (const int row : {baud, alias})
        EXPECT_TRUE(m_list.hasDifferenceMark(row)) << m_list.identifier(row);
    const QModelIndex baudValue = m_list.index(baud, ConfigurationListModel::ColValue);
    EXPECT_EQ(baudValue.data(Qt::ToolTipRole).toString(), "Saved value: 9600  bps");
    // The delegate gives a marked value cell its own background. An unmarked cell's colour is an
    // invalid QColor, meaning no background is set.
    EXPECT_EQ(ConfigurationCellDelegate::coloursFor(baudValue).background, QColor(255, 240, 170));
    EXPECT_EQ(ConfigurationCellDelegate::coloursFor(m_list.index(name, 1)).background, QColor());

    // The view is sized and scrolled so the baud row is on top, and qWait(0) lets pending events
    // run before the grab. The picture is saved in the temporary folder and copied out, with a
    // grab of the device menu, only when the pictures environment variable names a folder.
    m_view->resize(520, 420);
    m_view->scrollTo(m_list.index(baud, 0), QAbstractItemView::PositionAtTop);
    QTest::qWait(0);
    const QString picture = QString::fromStdString(m_dir.file("compare.png"));
    EXPECT_TRUE(m_view->grab().save(picture));
    if (const QByteArray keep = qgetenv("QUENDA_KEEP_PICTURES"); !keep.isEmpty()) {
        QFile::copy(picture, QString::fromUtf8(keep) + "/configuration_compare.png");
        auto* deviceMenu = qobject_cast<QMenu*>(compare->associatedObjects().value(0));
        deviceMenu->popup({0, 0});
        deviceMenu->grab().save(QString::fromUtf8(keep) + "/configuration_device_menu.png");
        deviceMenu->close();
    }

    // A value read (or set) again drops its mark; Clear drops them all.
    m_list.setValueByDisplayRow(baud, "38400  bps");
    EXPECT_FALSE(m_list.hasDifferenceMark(baud));
    EXPECT_TRUE(m_list.hasDifferenceMark(alias));
    m_prompter.queueAnswer(Answer::Yes);
    m_window->commands().trigger(CommandId::Clear);
    EXPECT_FALSE(m_list.hasDifferenceMark(alias));
}

TEST_F(ConfigurationViewInstallerTest, CompareRefusesAFileOfAnotherModelAndMarksNothing)
{
    selectDevice(qx400("02"));
    // The file carries product 01 while the selected device reports 02. Compare refuses it with
    // one Error message, and no shown row gets a mark.
    m_dir.write("saved.CNF", "0 \t 01 \t 2.1 \n[0]\t other\n");
    loadQx400();
    QAction* compare = compareInDeviceMenu();
    ASSERT_NE(compare, nullptr);
    compare->trigger();
    ASSERT_EQ(m_prompter.entries().size(), 1u);
    EXPECT_EQ(m_prompter.entries()[0].caption, "Error");
    EXPECT_EQ(m_prompter.entries()[0].text, "Saved file not match. Wrong product id & version.");
    for (int row = 0; row < m_list.displayRowCount(); ++row)
        EXPECT_FALSE(m_list.hasDifferenceMark(row));
}

TEST_F(ConfigurationViewInstallerTest, ContextMenuOffersLoadSaveAndCompare)
{
    QAction* compare = compareInDeviceMenu();
    ASSERT_NE(compare, nullptr);
    // The last visible QMenu child of the view is taken as the context menu. Compare is checked
    // again after a device's rows are loaded and the menu is requested once more.
    emit m_view->customContextMenuRequested(QPoint(10, 10));
    QMenu* shown = nullptr;
    for (QMenu* menu : m_view->findChildren<QMenu*>())
        if (menu->isVisible())
            shown = menu;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->actions(), (QList<QAction*>{m_window->action(CommandId::Load), m_window->action(CommandId::Save),
                                                 compare}));
    EXPECT_FALSE(compare->isEnabled()) << "nothing to compare without a device's rows";
    shown->close();

    selectDevice(qx400());
    loadQx400();
    emit m_view->customContextMenuRequested(QPoint(10, 10));
    EXPECT_TRUE(compare->isEnabled());
    if (const QByteArray keep = qgetenv("QUENDA_KEEP_PICTURES"); !keep.isEmpty())
        shown->grab().save(QString::fromUtf8(keep) + "/configuration_context_menu.png");
    shown->close();
}

TEST_F(ConfigurationViewInstallerTest, AnEditedRowOffersRevertAndUndoAndRefreshLookAfterUnsentEdits)
{
    selectDevice(qx400());
    loadQx400();
    const int row = rowOf("1.1.3");
    ASSERT_GE(row, 0);
    const QString before = m_list.value(row);
    // Each edit marks the row and then changes its value; Revert, Undo and Refresh below each
    // start from this state.
    const auto edit = [&] {
        m_list.markModified(row);
        m_list.setValueByDisplayRow(row, "renamed");
    };

    edit();
    // Requested at the centre of the row's column-2 cell, the menu begins with Revert and has the
    // window's UndoEdit action third. Revert restores the value read and clears the mark.
    emit m_view->customContextMenuRequested(m_view->visualRect(m_list.index(row, 2)).center());
    QMenu* shown = nullptr;
    for (QMenu* menu : m_view->findChildren<QMenu*>())
        if (menu->isVisible())
            shown = menu;
    ASSERT_NE(shown, nullptr);
    ASSERT_GE(shown->actions().size(), 3);
    EXPECT_EQ(shown->actions()[0]->text(), "Revert");
    EXPECT_EQ(shown->actions()[2], m_window->action(CommandId::UndoEdit));
    shown->actions()[0]->trigger();
    shown->close();
    EXPECT_EQ(m_list.value(row), before);
    EXPECT_FALSE(m_list.isModified(row));

    QAction* undo = m_window->action(CommandId::UndoEdit);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_FALSE(undo->isEnabled()) << "nothing to undo";
    edit();
    // The commands' enabled states are recomputed by refresh(), called by hand here after the
    // edit.
    m_window->commands().refresh();
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(m_list.value(row), before);
    EXPECT_FALSE(m_list.isModified(row));

    QAction* refresh = m_window->action(CommandId::Refresh);
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(refresh->shortcut(), QKeySequence("F5"));
    m_window->commands().refresh();
    ASSERT_TRUE(refresh->isEnabled());
    edit();
    takeLog();
    m_prompter.clear();
    refresh->trigger();  // the question answered No: the edit stays, nothing is read
    ASSERT_EQ(m_prompter.entries().size(), 1u);
    EXPECT_EQ(m_prompter.entries()[0].question, QuestionId::EditsDiscard);
    EXPECT_TRUE(m_list.isModified(row));
    EXPECT_TRUE(takeLog().empty());
    // With Yes queued, Refresh discards the edit and requests a full get.
    m_prompter.queueAnswer(Answer::Yes);
    refresh->trigger();
    EXPECT_EQ(takeLog(), std::vector<std::string>{"get 0"});
}

}  // namespace
}  // namespace quenda
