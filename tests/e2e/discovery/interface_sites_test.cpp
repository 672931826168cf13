// Probe and broadcast management on a console with several network interfaces. The test runs
// under scripts/netns-sites, which gives it network and mount namespaces of its own; inside
// them it builds three sites, each a namespace joined to the console's by a veth pair, with
// virtual devices answering there. Every address is in 127.0.0.0/8.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/devsim_process.h"
#include "support/program_runner.h"
#include "support/shipped_data.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

using test::ProgramResult;

QString sitesScript()
{
    return qEnvironmentVariable("QUENDA_NETNS_SITES");
}

// Runs scripts/netns-sites; its exit code, with its error output when it failed.
std::pair<int, std::string> sites(const QStringList& arguments)
{
    QProcess process;
    process.start(sitesScript(), arguments);
    if (!process.waitForFinished(30000))
        return {-1, "netns-sites did not end"};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardError().toStdString()};
}

struct SiteDevice {
    int site;
    const char* line;  // ADDRESS MAC PRODUCT FIRMWARE PROTOCOL NAME
};

// Two devices in each site and one device (the same MAC) answering in sites 1 and 3.
const SiteDevice kDevices[] = {
    {1, "127.10.1.1 02:51:10:00:00:01 50 1.4 2 north-1"},
    {1, "127.10.1.2 02:51:10:00:00:02 03 2.1 1 north-2"},
    {2, "127.11.1.1 02:51:11:00:00:01 50 1.4 2 south-1"},
    {2, "127.11.1.2 02:51:11:00:00:02 93 1.3 2 south-2"},
    {3, "127.12.1.1 02:51:12:00:00:01 50 1.4 2 east-1"},
    {3, "127.12.1.2 02:51:12:00:00:02 03 2.1 1 east-2"},
    {1, "127.10.1.9 02:51:99:00:00:09 50 1.4 2 twin"},
    {3, "127.12.1.9 02:51:99:00:00:09 50 1.4 2 twin"},
};
constexpr int kSites = 3;
constexpr auto kTwinMac = "02:51:99:00:00:09";

std::string interfaceOfSite(int site)
{
    return "qsite" + std::to_string(site);
}

// The MACs of the devices in the sites given.
std::set<std::string> macsOfSites(std::set<int> siteNumbers)
{
    std::set<std::string> macs;
    for (const SiteDevice& device : kDevices)
        if (siteNumbers.contains(device.site))
            macs.insert(QString(device.line).split(' ')[1].toStdString());
    return macs;
}

struct ProbedDevice {
    std::string ip;
    std::string interfaceName;
};

// The probe's device lines by MAC; a MAC listed twice fails the test.
std::map<std::string, ProbedDevice> probedDevices(const ProgramResult& run)
{
    std::map<std::string, ProbedDevice> devices;
    for (const QString& line : run.out.split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split('\t');
        EXPECT_EQ(fields.size(), 10) << line.toStdString();
        if (fields.size() != 10)
            continue;
        const bool added = devices.emplace(fields[2].toStdString(), ProbedDevice{fields[1].toStdString(),
                                                                                 fields[9].toStdString()})
                               .second;
        EXPECT_TRUE(added) << "listed twice: " << line.toStdString();
    }
    return devices;
}

std::set<std::string> macsIn(const std::map<std::string, ProbedDevice>& devices)
{
    std::set<std::string> macs;
    for (const auto& [mac, device] : devices)
        macs.insert(mac);
    return macs;
}

class InterfaceSites : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (sitesScript().isEmpty()) {
            s_skipReason = "not started by scripts/netns-sites run";
            return;
        }
        const auto [status, error] = sites({"up", QString::number(kSites)});
        if (status != 0) {
            s_skipReason = "the sites cannot be built here (veth pairs and namespaces need CAP_NET_ADMIN): " + error;
            return;
        }
        for (int site = 1; site <= kSites; ++site) {
            QStringList arguments{"address", QString::number(site)};
            for (const SiteDevice& device : kDevices)
                if (device.site == site)
                    arguments << QString(device.line).split(' ')[0];
            const auto [added, addError] = sites(arguments);
            ASSERT_EQ(added, 0) << addError;
        }
        s_built = true;
    }

    static void TearDownTestSuite()
    {
        if (s_built) {
            EXPECT_EQ(sites({"down"}).first, 0);
        }
    }

    void SetUp() override
    {
        if (!s_built)
            GTEST_SKIP() << s_skipReason;
        test::copyShippedData(m_dir.path());
        qputenv("QUENDA_TIMER_SCALE_PERCENT", "20");
        for (int site = 1; site <= kSites; ++site) {
            QStringList arguments{"--dir", QString::fromStdString(m_fleetDirs[site - 1].path()), "--data",
                                  qEnvironmentVariable("QUENDA_DATA_DIR"), "--exit-after", "120",
                                  "--fail-on-malformed"};
            for (const SiteDevice& device : kDevices)
                if (device.site == site)
                    arguments << "--device" << device.line;
            auto fleet = std::make_unique<test::DevsimProcess>();
            ASSERT_TRUE(fleet->start(arguments, 10000, {sitesScript(), "exec", QString::number(site)}))
                << fleet->errorOutput();
            m_fleets.push_back(std::move(fleet));
        }
    }

    void TearDown() override
    {
        for (auto& fleet : m_fleets)
            EXPECT_EQ(fleet->stop(), 0) << "a site's fleet saw malformed requests:\n" << fleet->errorOutput();
    }

    ProgramResult quenda(QStringList arguments)
    {
        arguments.prepend(QString::fromStdString(m_dir.path()));
        arguments.prepend("--dir");
        return test::runProgram("quenda", arguments);
    }

    static inline bool s_built = false;
    static inline std::string s_skipReason;
    test::TempDir m_dir;
    test::TempDir m_fleetDirs[kSites];
    std::vector<std::unique_ptr<test::DevsimProcess>> m_fleets;
};

TEST_F(InterfaceSites, ProbeListsTheDevicesOfEverySiteWithTheirInterfaceAndATwinOnce)
{
    const ProgramResult run = quenda({"probe"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const auto devices = probedDevices(run);
    EXPECT_EQ(macsIn(devices), macsOfSites({1, 2, 3}));
    for (const SiteDevice& device : kDevices) {
        const QStringList fields = QString(device.line).split(' ');
        const std::string mac = fields[1].toStdString();
        if (mac == kTwinMac || !devices.contains(mac))
            continue;
        EXPECT_EQ(devices.at(mac).interfaceName, interfaceOfSite(device.site)) << mac;
        EXPECT_EQ(devices.at(mac).ip, fields[0].toStdString()) << mac;
    }
    // The device answering in two sites is one row, with the address and interface of one site.
    ASSERT_TRUE(devices.contains(kTwinMac));
    const ProbedDevice& twin = devices.at(kTwinMac);
    EXPECT_TRUE((twin.interfaceName == "qsite1" && twin.ip == "127.10.1.9") ||
                (twin.interfaceName == "qsite3" && twin.ip == "127.12.1.9"))
        << twin.interfaceName << " " << twin.ip;
    EXPECT_EQ(run.err.toStdString(), "Probing...\n7 devices probed successfully : \n");
}

TEST_F(InterfaceSites, ProbeLimitedToInterfacesListsTheirSitesOnly)
{
    struct Case {
        QStringList interfaces;
        std::set<int> sites;
        std::string skipped;  // what the status line names as skipped
    };
    const Case cases[] = {
        {{"qsite2"}, {2}, ""},
        {{"qsite3", "qsite1"}, {1, 3}, ""},
        {{"qsite2", "nosuch0", "qsite2"}, {2}, "skipped nosuch0 (unknown interface) : "},
    };
    for (const Case& c : cases) {
        QStringList arguments{"probe"};
        for (const QString& name : c.interfaces)
            arguments << "--interface" << name;
        const ProgramResult run = quenda(arguments);
        SCOPED_TRACE(c.interfaces.join(' ').toStdString());
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        const auto devices = probedDevices(run);
        EXPECT_EQ(macsIn(devices), macsOfSites(c.sites));
        for (const auto& [mac, device] : devices)
            EXPECT_TRUE(c.interfaces.contains(QString::fromStdString(device.interfaceName))) << mac;
        EXPECT_EQ(run.err.toStdString(), "Probing...\n" + std::to_string(devices.size()) +
                                             " devices probed successfully : " + c.skipped + "\n");
    }

    // The broadcast the routing table sends goes to the loopback interface here: alone it finds
    // no site's device, which a unicast probe reaches.
    const ProgramResult loopback = quenda({"probe", "--interface", "lo"});
    EXPECT_EQ(loopback.status, 1);
    EXPECT_EQ(loopback.out, "");
    const ProgramResult quick = quenda({"quick", "127.11.1.2"});
    EXPECT_EQ(quick.status, 0) << quick.err.toStdString();
    EXPECT_TRUE(quick.out.startsWith("south-2\t127.11.1.2\t02:51:11:00:00:02\t")) << quick.out.toStdString();

    const ProgramResult nothing = quenda({"probe", "--interface", "nosuch0"});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_EQ(nothing.err.toStdString(), "Probing...\nNo device probed : skipped nosuch0 (unknown interface) : \n");
}

TEST_F(InterfaceSites, ABroadcastGetGoesOutThroughTheInterfaceTheDeviceWasFoundOn)
{
    ASSERT_EQ(quenda({"probe", "--add", "--interface", "qsite2", "--interface", "qsite1"}).status, 0);
    EXPECT_EQ(m_dir.read("Registration.interfaces.txt"),
              "02:51:10:00:00:01 qsite1\n02:51:10:00:00:02 qsite1\n02:51:11:00:00:01 qsite2\n"
              "02:51:11:00:00:02 qsite2\n02:51:99:00:00:09 qsite1\n");

    const ProgramResult list = quenda({"list", "--json"});
    ASSERT_EQ(list.status, 0);
    std::map<std::string, std::string> listed;
    for (const QJsonValue& device : QJsonDocument::fromJson(list.out.toUtf8()).object()["devices"].toArray())
        listed[device["mac"].toString().toStdString()] = device["interface"].toString().toStdString();
    EXPECT_EQ(listed.at("02:51:11:00:00:01"), "qsite2");
    EXPECT_EQ(listed.at("02:51:10:00:00:02"), "qsite1");

    // Protocol 2, found by probe: the get goes by broadcast, through site 2's interface (the
    // routing table would send it to the loopback interface, where no device answers).
    const ProgramResult get = quenda({"get", "02:51:11:00:00:01", "--user", "any", "--password", "thing"});
    ASSERT_EQ(get.status, 0) << get.err.toStdString();
    EXPECT_TRUE(get.out.contains("1.1.3\tSystem\tDevice Name\tsouth-1\n")) << get.out.toStdString();

    // Told that the device is in site 1, the console asks there, and nothing answers.
    m_dir.write("Registration.interfaces.txt", "02:51:11:00:00:01 qsite1\n");
    const ProgramResult elsewhere = quenda({"get", "02:51:11:00:00:01", "--user", "any", "--password", "thing"});
    EXPECT_EQ(elsewhere.status, 1) << elsewhere.out.toStdString();
    EXPECT_FALSE(elsewhere.out.contains("south-1"));
}

}  // namespace
}  // namespace quenda
