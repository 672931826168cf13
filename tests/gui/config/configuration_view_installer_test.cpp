#include <gtest/gtest.h>

#include <filesystem>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTest>

#include "app/console.h"
#include "app/gui/main_window.h"
#include "config/configuration_list_model.h"
#include "config/gui/configuration_file_chooser.h"
#include "config/gui/configuration_view.h"
#include "config/gui/configuration_view_installer.h"
#include "config/request_builder.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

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
        m_window = std::make_unique<CMainFrame>(m_console, nullptr, FrameOptions{{}, {}, false});
        ConfigurationRequests requests{[this](int argument) { m_log.push_back("get " + std::to_string(argument)); },
                                       [this](bool on) { m_log.push_back(on ? "port mode on" : "port mode off"); }};
        m_view = installConfigurationView(*m_window, m_console, m_list, requests,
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
        m_console.devices().setSelectedRow(m_console.devices().appendRow(row));
    }
    void loadQx400()
    {
        ASSERT_TRUE(m_builder.buildGet(qx400(), m_slot, 0));
    }
    void choose(QComboBox* filter, int index)
    {
        filter->setCurrentIndex(index);
        emit filter->activated(index);
    }
    std::vector<std::string> takeLog() { return std::exchange(m_log, {}); }

    std::filesystem::path m_startDirectory = std::filesystem::current_path();
    test::TempDir m_dir;
    test::RecordingPrompter m_prompter;
    Console m_console{WorkingDirectory(m_dir.path()), m_prompter, [] { return false; }};
    ParameterModel m_model{m_prompter};
    ConfigurationListModel m_list{m_model};
    CredentialSlot m_slot;
    RequestBuilder m_builder{WorkingDirectory(test::dataDir()), m_model, m_list, m_prompter, [] { return 100; }};
    std::unique_ptr<CMainFrame> m_window;
    CFVConfiguration* m_view = nullptr;
    std::vector<std::string> m_log;
};

TEST_F(ConfigurationViewInstallerTest, TheWindowsViewShowsTheList)
{
    EXPECT_EQ(m_view, m_window->configurationView());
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
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"port mode off", "get 3"}));
    EXPECT_EQ(m_list.rowCount(), 8);
    EXPECT_FALSE(m_window->portFilter()->isEnabled());

    choose(m_window->classFilter(), 5);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"port mode off", "get 5"}));
    EXPECT_EQ(m_list.rowCount(), 84);
    EXPECT_TRUE(m_window->portFilter()->isEnabled());

    m_window->portFilter()->addItems(ConfigurationListModel::portFilterEntries(4).mid(1));
    choose(m_window->portFilter(), 2);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"port mode on", "get 2"}));
    ASSERT_EQ(m_list.rowCount(), 21);
    EXPECT_EQ(m_list.data(m_list.index(0, 0)).toString(), "Serial Port/2");

    choose(m_window->portFilter(), 0);  // "All ports"
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"port mode off", "get 5"}));
    EXPECT_EQ(m_list.rowCount(), 84);
}

TEST_F(ConfigurationViewInstallerTest, RefreshRequestsAFullGetOnlyForASelectedDevice)
{
    emit m_window->configurationRefreshRequested();
    EXPECT_TRUE(takeLog().empty());
    m_console.devices().appendRow(qx400());
    emit m_window->configurationRefreshRequested();
    EXPECT_TRUE(takeLog().empty());
    m_console.devices().setSelectedRow(0);
    emit m_window->configurationRefreshRequested();
    EXPECT_EQ(takeLog(), std::vector<std::string>{"get 0"});
}

TEST_F(ConfigurationViewInstallerTest, SaveLoadAndClearCommandsWorkOnTheList)
{
    selectDevice(qx400());
    loadQx400();
    constexpr int kDeviceName = 2;  // the first read-write row
    m_list.setValueByDisplayRow(kDeviceName, "my device");
    emit m_window->commandTriggered(CommandId::Save);
    ASSERT_TRUE(m_dir.exists("saved.CNF"));
    const std::string start = "0 \t 01 \t 2.1 \n[0]\t <none>\n[1]\t <none>\n[2]\t my_device\n";
    EXPECT_EQ(m_dir.read("saved.CNF").substr(0, start.size()), start);

    emit m_window->commandTriggered(CommandId::Clear);
    EXPECT_EQ(m_list.value(kDeviceName), "");
    emit m_window->commandTriggered(CommandId::Load);
    EXPECT_EQ(m_list.value(kDeviceName), "my device");
    EXPECT_TRUE(m_list.isModified(kDeviceName));
    EXPECT_TRUE(m_prompter.entries().empty());
}

TEST_F(ConfigurationViewInstallerTest, DetailConfigurationRowOpensTheWindowsConfigureMenu)
{
    selectDevice(qx400("90"));
    loadQx400();
    m_list.showClassEntry(1);
    m_list.appendDetailRow();
    const int last = m_list.rowCount() - 1;
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, m_view->visualRect(m_list.index(last, 1)).center());
    EXPECT_TRUE(m_view->configureMenu()->isVisible());
    m_view->configureMenu()->close();
}

}  // namespace
}  // namespace quenda
