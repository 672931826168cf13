// quenda serve end to end over a virtual fleet in the test's own network namespace: the API
// read back field by field against the command line's own documents, the metrics page checked
// by promtool and scraped by a real Prometheus server, writes and their refusals, bad requests,
// and a stopped fleet turning the devices down.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTimer>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include "serve_process.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "support/virtual_fleet.h"

namespace quenda {
namespace {

using test::HttpResult;
using test::httpRequest;
using test::LoggingProcess;
using test::ProgramResult;

// The service's trap port. It goes into QUENDA_TRAP_PORT for every quenda run and into the fleet's
// --send-traps target, so the devices' traps go to the service.
constexpr auto kTrapPort = "16262";
// With QUENDA_TIMER_SCALE_PERCENT=10 a get times out after 500 ms and --interval 1 polls every
// 100 ms: two polls of a silent device take well under this.
constexpr int kTwoPollsMs = 2 * (100 + 500) + 3000;

// On a parse error fromJson gives a null document whose object() is empty, so a bad body makes the
// later lookups and size checks fail rather than crash.
QJsonObject jsonObject(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object();
}

// A folder with a fleet whose devices were found by a probe and read once with the password,
// so their credentials are stored for the service.
class FleetFolder {
public:
    ::testing::AssertionResult start(const QStringList& devices)
    {
        // Set in the environment before the fleet and the probe start, so every quenda run of the
        // folder, serve included, inherits the scaled timers and the trap port.
        qputenv("QUENDA_TIMER_SCALE_PERCENT", "10");
        qputenv("QUENDA_TRAP_PORT", kTrapPort);
        const QString trapTarget = QString("127.0.0.1:") + kTrapPort;
        auto started = fleet.start({.shippedData = true, .devices = devices, .options = {"--send-traps", trapTarget}});
        if (!started)
            return started;
        // The probe fills the folder's device table; the gets below look devices up by name in it.
        const ProgramResult probe = quenda({"probe", "--add"});
        if (probe.status != 0)
            return ::testing::AssertionFailure() << "probe: " << probe.err.toStdString();
        for (const QString& line : devices) {
            // The device's name is the last word of its fleet line, for example bench in "... 52
            // 1.3 1 !port4=refuse bench".
            const QString name = line.split(' ').last();
            // Reading each device once with admin and pw stores the credentials the service polls
            // with, so this has to happen before any serve run.
            const ProgramResult get = quenda({"get", name, "--user", "admin", "--password", "pw"});
            if (get.status != 0)
                return ::testing::AssertionFailure() << "get " << name.toStdString() << ": " << get.err.toStdString();
        }
        // Trap reception is turned on with community public before any serve starts; the trap and
        // history tests see traps from the fleet.
        const ProgramResult settings = quenda({"settings", "trap-receiver=Enable", "community=public"});
        if (settings.status != 0)
            return ::testing::AssertionFailure() << "settings: " << settings.err.toStdString();
        return ::testing::AssertionSuccess();
    }

    ProgramResult quenda(QStringList arguments) const
    {
        // Every run gets --dir first, so it works on this fixture's folder.
        arguments = QStringList{"--dir", QString::fromStdString(dir.path())} + arguments;
        return test::runProgram("quenda", arguments);
    }

    // --interval 1 makes the service poll every second, which is 100 ms with the scaled timers.
    // The start counts only once the log shows the first poll cycle done within 20 s, so a test
    // begins after every device has been polled once.
    bool startServe(LoggingProcess& serve, quint16 port, QStringList options = {}) const
    {
        const QStringList arguments = QStringList{"--dir", QString::fromStdString(dir.path()), "serve", "--listen",
                                                  QString("127.0.0.1:%1").arg(port), "--interval", "1"} +
                                      options;
        return serve.start(test::programPath("quenda"), arguments) &&
               serve.waitForLog("First poll cycle done", 20000);
    }

    // The service with writes allowed, behind a token file (mode 0600) holding token.
    ::testing::AssertionResult startServeWithWrites(LoggingProcess& serve, quint16 port, const std::string& token) const
    {
        // The ofstream is a temporary closed at the end of its statement, so the token is on disk
        // before chmod. Mode 0600 matters because serve refuses a token file others can read, as
        // the usage test shows with 0644.
        const std::string tokenPath = dir.path() + "/token";
        std::ofstream(tokenPath) << token << '\n';
        if (::chmod(tokenPath.c_str(), 0600) != 0)
            return ::testing::AssertionFailure() << "cannot make " << tokenPath << " 0600";
        if (!startServe(serve, port, {"--allow-writes", "--token-file", QString::fromStdString(tokenPath)}))
            return ::testing::AssertionFailure() << serve.log().toStdString();
        return ::testing::AssertionSuccess();
    }

    // Declared before fleet, so it is built first and destroyed last; the fleet is given this
    // folder by reference.
    test::TempDir dir;
    test::VirtualFleet fleet{dir};
};

// bench has port 4 refused, wide is the eight-port device, and qx is the model without a monitor,
// whose table stays empty.
const QStringList kFleet{
    "127.0.5.1 00:90:e8:50:00:01 52 1.3 1 !port4=refuse bench",
    "127.0.5.2 00:90:e8:50:00:02 93 1.3 2 wide",
    "127.0.5.3 00:90:e8:50:00:03 01 2.1 1 qx",
};

class Serve : public ::testing::Test {
protected:
    // Fixed port of the suite's shared service. The tests that start a service of their own use
    // other ports.
    static constexpr quint16 kPort = 19162;

    // One folder and one service serve all Serve tests. A fatal assertion returns from this
    // function, so if the folder fails, no service is started.
    static void SetUpTestSuite()
    {
        s_folder = new FleetFolder;
        ASSERT_TRUE(s_folder->start(kFleet));
        s_serve = new LoggingProcess;
        ASSERT_TRUE(s_folder->startServe(*s_serve, kPort)) << s_serve->log().toStdString();
    }

    // The service is deleted first, so its destructor sends SIGTERM while the fleet and the folder
    // still exist.
    static void TearDownTestSuite()
    {
        delete s_serve;
        delete s_folder;
    }

    static HttpResult get(const QString& path) { return httpRequest("GET", kPort, path); }

    static inline FleetFolder* s_folder = nullptr;
    static inline LoggingProcess* s_serve = nullptr;
};

// The devices are the command line's device objects with what the last poll found.
TEST_F(Serve, DevicesDocument)
{
    // The devices are matched by MAC address below, so the order of the array is not checked.
    const HttpResult result = get("/api/v1/devices");
    ASSERT_EQ(result.status, 200);
    EXPECT_EQ(result.contentType, "application/json");
    const QJsonArray devices = jsonObject(result.body)["devices"].toArray();
    ASSERT_EQ(devices.size(), 3) << result.body.toStdString();
    // The command line's own document for the same folder. It is the reference for every field
    // that does not come from the poll.
    const ProgramResult list = s_folder->quenda({"list", "--json"});
    ASSERT_EQ(list.status, 0);
    const QJsonArray listed = jsonObject(list.out.toUtf8())["devices"].toArray();
    ASSERT_EQ(listed.size(), 3);
    struct Expected {
        const char* mac;
        const char* name;
        const char* ip;
        const char* productId;
        int portCount;
    };
    // The port counts of the first two come from their monitors, the last one's from its model.
    const Expected expected[] = {
        {"00:90:e8:50:00:01", "bench", "127.0.5.1", "52", 4},
        {"00:90:e8:50:00:02", "wide", "127.0.5.2", "93", 8},
        {"00:90:e8:50:00:03", "qx", "127.0.5.3", "01", 4},
    };
    for (const Expected& device : expected) {
        // Captures by reference, so the lambda matches the current expected device in both the
        // service's array and the list's array.
        const auto byMac = [&](const QJsonValue& value) { return value.toObject()["mac"].toString() == device.mac; };
        const auto found = std::find_if(devices.begin(), devices.end(), byMac);
        ASSERT_NE(found, devices.end()) << device.mac;
        QJsonObject object = found->toObject();
        EXPECT_EQ(object["name"].toString(), device.name);
        EXPECT_EQ(object["ip"].toString(), device.ip);
        EXPECT_EQ(object["productId"].toString(), device.productId);
        EXPECT_EQ(object["status"].toString(), "STATUS_GET_SUCCESS");
        EXPECT_EQ(object["portCount"].toInt(), device.portCount);
        // All three answered the first poll, so each is up, including the model without a monitor.
        EXPECT_TRUE(object["up"].toBool()) << device.mac;
        // A Unix time in seconds, so an unset zero fails.
        EXPECT_GT(object["lastSeen"].toDouble(), 1.6e9);
        EXPECT_GE(object["pollDurationSeconds"].toDouble(), 0.0);
        // Apart from the poll's fields and what the poll learnt, the object is the one `list --json`
        // prints (the device list file is written when the service ends).
        for (const char* key : {"up", "lastSeen", "pollDurationSeconds", "status", "portCount"})
            object.remove(key);
        // The list's own status and portCount are dropped as well, leaving both objects with the
        // same set of keys.
        QJsonObject fromList = std::find_if(listed.begin(), listed.end(), byMac)->toObject();
        fromList.remove("status");
        fromList.remove("portCount");
        // Compared as serialized text, in which QJsonObject keeps its keys sorted, so an extra,
        // missing or changed key shows up in the failure message.
        EXPECT_EQ(QJsonDocument(object).toJson().toStdString(), QJsonDocument(fromList).toJson().toStdString());
    }
}

// A device's configuration is the `get --json` rows of the device, under "configuration".
TEST_F(Serve, ConfigurationIsTheRowsOfGet)
{
    // The rows the command line gives for wide; the service's configuration must equal them row
    // for row.
    const ProgramResult cli = s_folder->quenda({"get", "wide", "--json"});
    ASSERT_EQ(cli.status, 0) << cli.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(cli.out.toUtf8()).object().value("configuration").toArray();
    ASSERT_FALSE(rows.isEmpty());
    // The colon and dash forms of the same MAC address name the same device.
    for (const QString mac : {"00:90:e8:50:00:02", "00-90-e8-50-00-02"}) {
        const HttpResult result = get("/api/v1/devices/" + mac + "/configuration");
        ASSERT_EQ(result.status, 200) << mac.toStdString();
        const QJsonObject document = jsonObject(result.body);
        EXPECT_EQ(document["configuration"].toArray(), rows);
        // The configuration document also carries the device's object, whose name shows which
        // device the route picked.
        EXPECT_EQ(document["devices"].toArray().at(0).toObject()["name"].toString(), "wide");
    }
}

TEST_F(Serve, MonitorTableOfAPolledDevice)
{
    // The monitor document's rows are keyed by the command line's column captions, and every value
    // is a string.
    const HttpResult result = get("/api/v1/devices/00:90:e8:50:00:01/monitor");
    ASSERT_EQ(result.status, 200);
    const QJsonArray ports = jsonObject(result.body)["ports"].toArray();
    ASSERT_EQ(ports.size(), 4) << result.body.toStdString();
    const char* const states[] = {"Listening", "Listening", "Listening", "Closed"};
    // Ports 1 to 3 are Listening on 4001 to 4003, and port 4, refused in the fleet, is Closed on
    // 4004.
    for (int port = 0; port < 4; ++port) {
        const QJsonObject row = ports[port].toObject();
        EXPECT_EQ(row["Port Index"].toString(), QString::number(port + 1));
        EXPECT_EQ(row["Status"].toString(), states[port]);
        EXPECT_EQ(row["Host Mode"].toString(), "TCP");
        EXPECT_EQ(row["TCP Port"].toString(), QString::number(4001 + port));
        EXPECT_EQ(row["Baud Rate"].toString(), "9600");
    }
    // A model without a monitor has an empty table.
    const HttpResult qx = get("/api/v1/devices/00:90:e8:50:00:03/monitor");
    // A model without a monitor still answers 200, only with no rows.
    ASSERT_EQ(qx.status, 200);
    EXPECT_EQ(jsonObject(qx.body)["ports"].toArray().size(), 0);
}

// The devices send a login trap for every request whose credentials they check.
TEST_F(Serve, TrapsOfThePolledDevices)
{
    // Returns at once, since the log only grows and the suite's setup already found this line.
    ASSERT_TRUE(s_serve->waitForLog("First poll cycle done", 1000));
    const QJsonObject document = jsonObject(get("/api/v1/traps").body);
    const QJsonArray traps = document["traps"].toArray();
    ASSERT_FALSE(traps.isEmpty()) << s_serve->log().toStdString();
    // The last trap received; its sender must be one of the fleet's 127.0.5.x addresses.
    const QJsonObject trap = traps.last().toObject();
    EXPECT_TRUE(trap["sender"].toString().startsWith("127.0.5.")) << trap["sender"].toString().toStdString();
    EXPECT_EQ(trap["type"].toString(), "Login Success Notification");
    // The first line of a trap names its sender.
    EXPECT_EQ(trap["lines"].toArray().at(0).toString(), "IP : " + trap["sender"].toString());

    const QByteArray metrics = get("/metrics").body;
    // The counter is labelled by sender and type. The trailing space stands before the sample's
    // value, so only the full label set matches.
    EXPECT_TRUE(metrics.contains("quenda_traps_total{sender=\"127.0.5.1\",type=\"Login Success Notification\"} "))
        << metrics.toStdString();
}

TEST_F(Serve, MetricsPassPromtool)
{
    // Looked up on PATH; without it the test is skipped rather than failed.
    const QString promtool = QStandardPaths::findExecutable("promtool");
    if (promtool.isEmpty())
        GTEST_SKIP() << "promtool is not installed (Debian package prometheus)";
    const HttpResult result = get("/metrics");
    ASSERT_EQ(result.status, 200);
    // The content type of the Prometheus text exposition format, version 0.0.4.
    EXPECT_EQ(result.contentType, "text/plain; version=0.0.4; charset=utf-8");
    // Port 4 of bench, refused in the fleet, is reported in state Closed with value 1.
    EXPECT_TRUE(result.body.contains(
        "quenda_port_state{mac=\"00:90:e8:50:00:01\",name=\"bench\",port=\"4\",state=\"Closed\"} 1\n"));
    // qx has no monitor but is still up, labelled with its address and model.
    EXPECT_TRUE(result.body.contains(
        "quenda_device_up{mac=\"00:90:e8:50:00:03\",name=\"qx\",ip=\"127.0.5.3\",model=\"01\"} 1\n"));
    QProcess check;
    // promtool check metrics reads the page from standard input. Closing the write channel gives
    // it end of input, so it can finish.
    check.start(promtool, {"check", "metrics"});
    ASSERT_TRUE(check.waitForStarted());
    check.write(result.body);
    check.closeWriteChannel();
    ASSERT_TRUE(check.waitForFinished(20000));
    EXPECT_EQ(check.exitCode(), 0);
    // No output at all means the page drew no warnings, not only no errors.
    EXPECT_EQ(check.readAllStandardOutput() + check.readAllStandardError(), "");
}

// Every bad request gets its error document, and the service goes on serving.
TEST_F(Serve, BadRequests)
{
    struct Case {
        QByteArray method;
        QString path;
        int status;
    };
    // Unknown paths and unknown MAC addresses give 404, a known path with the wrong method gives
    // 405, and a write on a service without --allow-writes gives 403.
    const Case cases[] = {
        {"GET", "/", 404},
        {"GET", "/api/v2/devices", 404},
        {"GET", "/api/v1/nothing", 404},
        {"GET", "/api/v1/devices/00:90:e8:99:99:99/configuration", 404},
        {"GET", "/api/v1/devices/00:90:e8:50:00:01/nothing", 404},
        {"DELETE", "/api/v1/devices", 405},
        {"POST", "/metrics", 405},
        {"PUT", "/api/v1/traps", 405},
        {"GET", "/api/v1/devices/00:90:e8:50:00:01/reboot", 405},
        // Writes are not enabled in this service.
        {"POST", "/api/v1/devices/00:90:e8:50:00:01/reboot", 403},
    };
    for (const Case& c : cases) {
        // Non-GET requests carry the body {} so that only the method or path decides the answer. A
        // GET is sent with no body, and so with no Content-Type.
        const HttpResult result = httpRequest(c.method, kPort, c.path, c.method == "GET" ? "" : "{}");
        EXPECT_EQ(result.status, c.status) << c.method.toStdString() << ' ' << c.path.toStdString();
        // Every refusal, whatever its status, is a JSON error document holding exactly one error.
        EXPECT_EQ(result.contentType, "application/json");
        const QJsonArray errors = jsonObject(result.body)["errors"].toArray();
        ASSERT_EQ(errors.size(), 1) << result.body.toStdString();
        EXPECT_EQ(errors[0].toObject()["status"].toInt(), c.status);
        EXPECT_FALSE(errors[0].toObject()["message"].toString().isEmpty());
    }
    // The 403 refusal is logged with the device and the caller's address.
    EXPECT_TRUE(s_serve->log().contains("refused reboot of 00:90:e8:50:00:01 from 127.0.0.1: writes are not enabled"));

    // A body over 64 KiB is cut off with 413 before it is taken in.
    QTcpSocket socket;
    // A raw socket lets the test choose the bytes sent and read the status line itself.
    socket.connectToHost("127.0.0.1", kPort);
    ASSERT_TRUE(socket.waitForConnected(5000));
    // 100 KiB, well over the 64 KiB limit.
    const QByteArray body(100 * 1024, 'x');
    socket.write("POST /api/v1/devices/00:90:e8:50:00:01/reboot HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\n\r\n" + body);
    QByteArray answer;
    // Reads until the end of the response headers, or until nothing more comes for 5 s.
    while (!answer.contains("\r\n\r\n") && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 413 ")) << answer.left(200).toStdString();

    // After all the refusals the service is still running and still answers.
    EXPECT_TRUE(s_serve->isRunning());
    EXPECT_EQ(get("/api/v1/devices").status, 200);
}

// Returns the value of the first sample line whose name, labels included, equals name; for example
// "quenda_poll_cycles_total 12" gives 12. A missing line gives -1, so a metric absent from both
// pages fails the greater-than checks.
double sampleValue(const QByteArray& page, const QByteArray& name)
{
    for (const QByteArray& line : page.split('\n'))
        if (line.startsWith(name + ' '))
            return line.mid(name.size() + 1).toDouble();
    return -1;
}

// Clients that connect and stall, far more than are served at once, hold up neither polling
// nor the trap receiver, and the service answers again once they are gone.
TEST_F(Serve, AFloodOfStalledClientsDoesNotStopPolling)
{
    // Counters before the flood, to compare with those after it.
    const QByteArray before = get("/metrics").body;
    std::vector<std::unique_ptr<QTcpSocket>> flood;
    // Opens 200 connections without waiting, far more than the service serves at once.
    for (int i = 0; i < 200; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost("127.0.0.1", kPort);
        flood.push_back(std::move(socket));
    }
    for (auto& socket : flood) {
        if (socket->waitForConnected(2000))
            socket->write("GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\n");  // never finished
        socket->flush();
    }
    // Half a second is five poll intervals of the scaled timers.
    QEventLoop loop;
    // The flood holds the service for 500 ms, about five poll intervals with the scaled timers.
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
    // Destroying the sockets closes all 200 connections before the next request.
    flood.clear();
    const QByteArray after = get("/metrics").body;
    ASSERT_FALSE(after.isEmpty());
    EXPECT_GT(sampleValue(after, "quenda_poll_cycles_total"), sampleValue(before, "quenda_poll_cycles_total"));
    EXPECT_GT(sampleValue(after, "quenda_traps_total{sender=\"127.0.5.2\",type=\"Login Success Notification\"}"),
              sampleValue(before, "quenda_traps_total{sender=\"127.0.5.2\",type=\"Login Success Notification\"}"));
    EXPECT_TRUE(s_serve->isRunning());
}

// A client that starts a request and stalls is disconnected after the idle time (10 s, one
// second with the test's scaled periods).
TEST_F(Serve, AStalledClientIsDisconnected)
{
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", kPort);
    ASSERT_TRUE(socket.waitForConnected(5000));
    // The same unfinished request as in the flood: headers without the blank line that ends them.
    socket.write("GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    ASSERT_TRUE(socket.waitForBytesWritten(5000));
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QElapsedTimer waited;
    waited.start();
    // The 8 s deadline only bounds the wait. The disconnect must come within 5 s, since the scaled
    // idle time is one second.
    deadline.start(8000);
    loop.exec();
    EXPECT_EQ(socket.state(), QAbstractSocket::UnconnectedState);
    EXPECT_LT(waited.elapsed(), 5000);
    // The service closes the connection without answering the unfinished request.
    EXPECT_EQ(socket.readAll(), "");
    // Dropping one client leaves the service answering.
    EXPECT_EQ(get("/api/v1/devices").status, 200);
}

// --devices FILE polls the devices of that file in place of the working folder's list, and
// leaves Registration.txt as it was.
TEST_F(Serve, DevicesOfAFileInPlaceOfTheList)
{
    // Registration.txt is read before and after the run to show it is left byte for byte as it
    // was.
    const std::string registration = s_folder->dir.path() + "/Registration.txt";
    const auto contents = [](const std::string& path) {
        QFile file(QString::fromStdString(path));
        // An unreadable file yields the marker text, which then shows in the failure message.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    };
    const QByteArray before = contents(registration);
    const QList<QByteArray> lines = before.split('\n');
    // wide's own line in the registration file, found by its MAC address, becomes the device
    // file's one device line.
    const auto wide = std::find_if(lines.begin(), lines.end(), [](const QByteArray& line) {
        return line.contains("00:90:e8:50:00:02");
    });
    ASSERT_NE(wide, lines.end()) << before.toStdString();
    const std::string listPath = s_folder->dir.path() + "/one-device.txt";
    std::ofstream(listPath) << wide->toStdString() << "\nnot a device line\n";

    LoggingProcess served;
    // kPort + 10 is 19172, so this second service runs beside the suite's own.
    constexpr quint16 port = kPort + 10;
    ASSERT_TRUE(s_folder->startServe(served, port, {"--devices", QString::fromStdString(listPath)}))
        << served.log().toStdString();
    // One skipped line, reported by count and by the line number of the first skipped line.
    EXPECT_TRUE(served.log().contains("1 lines hold no device and are skipped (the first is line 2)"))
        << served.log().toStdString();
    const QJsonArray devices = jsonObject(httpRequest("GET", port, "/api/v1/devices").body)["devices"].toArray();
    // Only the file's one device is served, although the folder's list holds three.
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices[0].toObject()["mac"].toString(), "00:90:e8:50:00:02");
    EXPECT_TRUE(devices[0].toObject()["up"].toBool());
    // Registration.txt is checked after the stop, since the device list file is written when the
    // service ends.
    EXPECT_EQ(served.stop(), 0);
    EXPECT_EQ(contents(registration), before);

    LoggingProcess missing;
    // No wait for a first poll here: the service must end by itself with status 1 because the
    // device file cannot be read.
    ASSERT_TRUE(missing.start(test::programPath("quenda"),
                              {"--dir", QString::fromStdString(s_folder->dir.path()), "serve", "--listen",
                               QString("127.0.0.1:%1").arg(port), "--devices", "no-such-list.txt"}));
    EXPECT_EQ(missing.waitForExit(10000), 1);
    EXPECT_TRUE(missing.log().contains("cannot read the device file")) << missing.log().toStdString();
}

// Status 2 for options that are wrong in themselves, and 1 for a token file that cannot be read or
// is open to others.
TEST(ServeUsage, RefusesBadOptions)
{
    test::TempDir dir;
    const std::string loose = dir.path() + "/loose-token";
    std::ofstream(loose) << "secret\n";
    // 0644 leaves the token readable by group and others, which serve refuses.
    ASSERT_EQ(::chmod(loose.c_str(), 0644), 0);
    struct Case {
        QStringList arguments;
        int status;
        const char* message;
    };
    // Port 70000 is outside the 16-bit range, --interval 0 is refused, and --allow-writes and
    // --token-file each need the other.
    const Case cases[] = {
        {{"--listen", "nowhere"}, 2, "--listen needs ADDRESS:PORT"},
        {{"--listen", "127.0.0.1:70000"}, 2, "--listen needs ADDRESS:PORT"},
        {{"--interval", "0"}, 2, "--interval needs a number of seconds"},
        {{"--allow-writes"}, 2, "--allow-writes and --token-file go together"},
        {{"--token-file", QString::fromStdString(loose)}, 2, "--allow-writes and --token-file go together"},
        {{"--allow-writes", "--token-file", QString::fromStdString(loose)}, 1, "must be readable by its owner only"},
        {{"--allow-writes", "--token-file", QString::fromStdString(dir.path() + "/none")}, 1,
         "cannot read the token file"},
        {{"device"}, 2, "serve takes no device"},
    };
    for (const Case& c : cases) {
        // Each case is a serve run of its own, in a folder with no fleet.
        const ProgramResult result =
            test::runProgram("quenda", QStringList{"--dir", QString::fromStdString(dir.path()), "serve"} + c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
    }
}

// Writes: refused without the token and with a wrong one, bodies a set cannot take refused,
// done with the right token; each logged with the caller's address.
TEST(ServeWrites, SetAndRebootNeedTheToken)
{
    FleetFolder folder;
    // A fleet of one device, desk, with its own service allowing writes on port 19163 behind the
    // token c0rrect-horse.
    ASSERT_TRUE(folder.start({"127.0.6.1 00:90:e8:60:00:01 52 1.3 1 desk"}));
    LoggingProcess serve;
    constexpr quint16 port = 19163;
    ASSERT_TRUE(folder.startServeWithWrites(serve, port, "c0rrect-horse"));
    const QString path = "/api/v1/devices/00:90:e8:60:00:01/reboot";

    // Only "Bearer" followed by the exact token is accepted. No header, a wrong token, the token
    // one character short, the token without a scheme and the Basic scheme each get 401.
    for (const QByteArray& authorization : {QByteArray(), QByteArray("Bearer wrong"), QByteArray("Bearer c0rrect-hors"),
                                            QByteArray("c0rrect-horse"), QByteArray("Basic c0rrect-horse")}) {
        const HttpResult refused = httpRequest("POST", port, path, {}, authorization);
        EXPECT_EQ(refused.status, 401) << authorization.toStdString();
    }
    // One refusal is logged per attempt, five in all.
    EXPECT_EQ(serve.log().count("refused reboot of 00:90:e8:60:00:01 from 127.0.0.1: bad or missing token"), 5);
    // A set with a wrong token is refused just as a reboot is.
    EXPECT_EQ(httpRequest("POST", port, "/api/v1/devices/00:90:e8:60:00:01/configuration",
                          R"({"values":[{"identifier":"5.1.9","value":"4100"}]})", "Bearer nope")
                  .status,
              401);

    // Bodies a set cannot take are refused before anything is queued.
    const QString configuration = "/api/v1/devices/00-90-E8-60-00-01/configuration";
    // Not JSON, an array, an empty values list, an entry without a value, a numeric value and a
    // reboot given as a string each get 400 with one error.
    for (const QByteArray& body : {QByteArray("not json"), QByteArray("[]"), QByteArray(R"({"values":[]})"),
                                   QByteArray(R"({"values":[{"identifier":"5.1.9"}]})"),
                                   QByteArray(R"({"values":[{"identifier":"5.1.9","value":4100}]})"),
                                   QByteArray(R"({"values":[{"identifier":"5.1.9","value":"4100"}],"reboot":"yes"})")}) {
        const HttpResult bad = httpRequest("POST", port, configuration, body, "Bearer c0rrect-horse");
        EXPECT_EQ(bad.status, 400) << body.toStdString();
        EXPECT_EQ(jsonObject(bad.body)["errors"].toArray().size(), 1) << bad.body.toStdString();
    }
    // None of the refused bodies got a write number, so the first accepted write below is write 1.
    EXPECT_FALSE(serve.log().contains("write 1"));

    // A set, then a value the device's parameter cannot hold.
    const HttpResult set = httpRequest("POST", port, configuration,
                                       R"({"values":[{"identifier":"5.1.9","value":"4100"}]})", "Bearer c0rrect-horse");
    // 202 means the write is queued; its outcome appears later in the log.
    ASSERT_EQ(set.status, 202) << set.body.toStdString();
    // When a write is accepted, it is logged with its number, the identifier and value, the device
    // and the caller.
    EXPECT_TRUE(serve.log().contains("write 1: set 5.1.9=4100 of 00:90:e8:60:00:01 from 127.0.0.1"));
    ASSERT_TRUE(serve.waitForLog("write 1 done: set answered", 10000)) << serve.log().toStdString();
    // Read back through the command line, which must now see 4100 for 5.1.9.
    const ProgramResult read = folder.quenda({"get", "desk", "--json"});
    ASSERT_EQ(read.status, 0);
    bool found = false;
    for (const QJsonValue& row : QJsonDocument::fromJson(read.out.toUtf8()).object().value("configuration").toArray())
        if (row.toObject()["identifier"].toString() == "5.1.9") {
            found = true;
            EXPECT_EQ(row.toObject()["value"].toString(), "4100");
        }
    EXPECT_TRUE(found) << read.out.toStdString();
    const HttpResult tooLarge = httpRequest("POST", port, configuration,
                                            R"({"values":[{"identifier":"5.1.9","value":"70000"}]})",
                                            "Bearer c0rrect-horse");
    // Accepted although 70000 does not fit: the value is checked when the write runs, and the
    // failure shows only in the log, as write 2.
    ASSERT_EQ(tooLarge.status, 202);
    ASSERT_TRUE(serve.waitForLog("write 2 failed: Local TCP Port (5.1.9) takes a whole number", 10000))
        << serve.log().toStdString();

    const HttpResult accepted = httpRequest("POST", port, path, {}, "Bearer c0rrect-horse");
    ASSERT_EQ(accepted.status, 202) << accepted.body.toStdString();
    const QJsonObject write = jsonObject(accepted.body)["writes"].toArray().at(0).toObject();
    // Failed writes keep their numbers, so the reboot is write 3.
    EXPECT_EQ(write["id"].toInt(), 3);
    EXPECT_EQ(write["device"].toString(), "00:90:e8:60:00:01");
    EXPECT_EQ(write["action"].toString(), "reboot");
    EXPECT_EQ(write["caller"].toString(), "127.0.0.1");
    EXPECT_TRUE(serve.log().contains("write 3: reboot of 00:90:e8:60:00:01 from 127.0.0.1"));
    ASSERT_TRUE(serve.waitForLog("write 3 done: reboot answered", 10000)) << serve.log().toStdString();
    // The fleet's error output shows that the device got the reboot.
    EXPECT_TRUE(folder.fleet.waitForErrorOutput("reboot")) << folder.fleet.errorOutput();

    const QJsonArray writes = jsonObject(httpRequest("GET", port, "/api/v1/writes").body)["writes"].toArray();
    // All three writes, in number order, the failed one included.
    ASSERT_EQ(writes.size(), 3);
    const char* const expected[][3] = {
        {"set", "done", "set answered"},
        {"set", "failed", ""},
        {"reboot", "done", "reboot answered"},
    };
    for (int i = 0; i < 3; ++i) {
        const QJsonObject entry = writes[i].toObject();
        EXPECT_EQ(entry["id"].toInt(), i + 1);
        EXPECT_EQ(entry["action"].toString(), expected[i][0]);
        EXPECT_EQ(entry["state"].toString(), expected[i][1]);
        // An empty expected result skips the check, so the failed set's result text is not
        // compared.
        if (*expected[i][2]) {
            EXPECT_EQ(entry["result"].toString(), expected[i][2]);
        }
    }
    EXPECT_EQ(serve.stop(), 0);
    // SIGTERM ends the service with status 0, and "Stopping" is its last log line.
    EXPECT_TRUE(serve.log().endsWith("Stopping\n")) << serve.log().toStdString();
}

// A load writes a saved configuration of the working folder, with the rules of quenda load; a
// name outside the folder is refused, a missing file fails the write.
TEST(ServeWrites, LoadOfASavedConfiguration)
{
    FleetFolder folder;
    ASSERT_TRUE(folder.start({"127.0.6.2 00:90:e8:60:00:02 52 1.3 1 shelf"}));
    // Returns 5.1.9's value as read by get --json. When the row is missing, the returned text says
    // so and cannot equal a port number.
    const auto tcpPort = [&folder]() -> QString {
        const ProgramResult read = folder.quenda({"get", "shelf", "--json"});
        for (const QJsonValue& row : QJsonDocument::fromJson(read.out.toUtf8()).object().value("configuration").toArray())
            if (row.toObject()["identifier"].toString() == "5.1.9")
                return row.toObject()["value"].toString();
        return "(no 5.1.9 in) " + read.out + read.err;
    };
    // The saved file holds this value. The set below changes the device to 4321, so the load must
    // bring the value back.
    const QString saved = tcpPort();
    ASSERT_EQ(folder.quenda({"save", "shelf", QString::fromStdString(folder.dir.path() + "/shelf.CNF")}).status, 0);
    ASSERT_EQ(folder.quenda({"set", "shelf", "5.1.9=4321", "--yes"}).status, 0);
    ASSERT_EQ(tcpPort(), "4321");

    LoggingProcess serve;
    constexpr quint16 port = 19164;
    ASSERT_TRUE(folder.startServeWithWrites(serve, port, "l0ad-token"));
    const QString load = "/api/v1/devices/00:90:e8:60:00:02/load";
    // A path out of the folder, a bare extension, a name not ending in .CNF, a file that is not a
    // string and a reboot given as a number each get 400.
    for (const QByteArray& body : {QByteArray(R"({"file":"../shelf.CNF"})"), QByteArray(R"({"file":".CNF"})"),
                                   QByteArray(R"({"file":"shelf.txt"})"), QByteArray(R"({"file":7})"),
                                   QByteArray(R"({"file":"shelf.CNF","reboot":1})")})
        EXPECT_EQ(httpRequest("POST", port, load, body, "Bearer l0ad-token").status, 400) << body.toStdString();
    EXPECT_EQ(httpRequest("POST", port, load, R"({"file":"shelf.CNF"})", "Bearer wrong").status, 401);
    // The wrong method gets 405 even without a token.
    EXPECT_EQ(httpRequest("GET", port, load).status, 405);

    ASSERT_EQ(httpRequest("POST", port, load, R"({"file":"shelf.CNF"})", "Bearer l0ad-token").status, 202);
    EXPECT_TRUE(serve.log().contains("write 1: load shelf.CNF of 00:90:e8:60:00:02 from 127.0.0.1"))
        << serve.log().toStdString();
    // A load is carried out as a set, so it ends with the set's answer.
    ASSERT_TRUE(serve.waitForLog("write 1 done: set answered", 10000)) << serve.log().toStdString();
    EXPECT_EQ(tcpPort(), saved);

    // Accepted first; the missing file fails the write when it runs, as write 2.
    ASSERT_EQ(httpRequest("POST", port, load, R"({"file":"gone.CNF"})", "Bearer l0ad-token").status, 202);
    ASSERT_TRUE(serve.waitForLog("write 2 failed: gone.CNF: no such file", 10000)) << serve.log().toStdString();
    EXPECT_EQ(serve.stop(), 0);
}

// The service's writes go into the working folder's history beside those of the command line,
// and the service serves a device's history.
TEST(ServeHistory, WritesOfTheServiceAndOfTheCommandLineInOneHistory)
{
    FleetFolder folder;
    ASSERT_TRUE(folder.start({"127.0.6.3 00:90:e8:60:00:03 52 1.3 1 bench"}));
    ASSERT_EQ(folder.quenda({"save", "bench", QString::fromStdString(folder.dir.path() + "/bench.CNF")}).status, 0);
    // The device now differs from bench.CNF, so the service's load has one change to make, from
    // 4322.
    ASSERT_EQ(folder.quenda({"set", "bench", "5.1.9=4322", "--yes"}).status, 0);

    LoggingProcess serve;
    constexpr quint16 port = 19165;
    ASSERT_TRUE(folder.startServeWithWrites(serve, port, "h1story-token"));
    ASSERT_EQ(httpRequest("POST", port, "/api/v1/devices/00:90:e8:60:00:03/load", R"({"file":"bench.CNF"})",
                          "Bearer h1story-token")
                  .status,
              202);
    ASSERT_TRUE(serve.waitForLog("write 1 done: set answered", 10000)) << serve.log().toStdString();

    // Either text form of the MAC address, any letter case.
    for (const QString& mac : {QString("00-90-E8-60-00-03"), QString("00:90:e8:60:00:03")}) {
        const HttpResult result = httpRequest("GET", port, "/api/v1/devices/" + mac + "/history");
        ASSERT_EQ(result.status, 200) << result.body.toStdString();
        // The fleet's devices also send traps (their logins) to the service: those are left aside.
        QJsonArray events;
        QStringList kinds;
        for (const QJsonValue& event : jsonObject(result.body)["events"].toArray()) {
            // Trap events come from the fleet's logins while polling, and their number depends on
            // how many polls ran, so they are skipped.
            if (event.toObject()["kind"].toString() == "trap")
                continue;
            events.append(event);
            kinds << event.toObject()["kind"].toString();
        }
        // Newest first: the service's load, the command line's set, the probe's addition.
        ASSERT_EQ(kinds, (QStringList{"load", "set", "added"})) << result.body.toStdString();
        const QJsonObject load = events.at(0).toObject();
        EXPECT_EQ(load["mac"].toString(), "00:90:e8:60:00:03");
        EXPECT_EQ(load["details"].toObject()["file"].toString(), "bench.CNF");
        const QJsonArray changes = load["details"].toObject()["changes"].toArray();
        ASSERT_EQ(changes.size(), 1) << result.body.toStdString();
        // The change records the value the load replaced: 4322, set earlier from the command line.
        EXPECT_EQ(changes.at(0).toObject()["old"].toString(), "4322");
    }
    // A device the service never knew has an empty history, not an error.
    const HttpResult unknown = httpRequest("GET", port, "/api/v1/devices/00:00:00:00:00:09/history");
    EXPECT_EQ(unknown.status, 200);
    EXPECT_EQ(jsonObject(unknown.body)["events"].toArray().size(), 0);
    // The history route takes no writes: a POST with the right token still gets 405.
    EXPECT_EQ(httpRequest("POST", port, "/api/v1/devices/00:90:e8:60:00:03/history", "{}", "Bearer h1story-token")
                  .status,
              405);
    EXPECT_EQ(serve.stop(), 0);
}

// Asks Prometheus for a query's result once per scrape until the check passes or the time is up.
class PrometheusQuery {
public:
    // Holds only the Prometheus port, which each waitFor uses for its HTTP queries.
    explicit PrometheusQuery(quint16 port) : m_port(port) {}

    // ask runs once as soon as the loop starts and then every second, matching the 1 s scrape
    // interval. The loop ends when check passes or at the deadline, and m_last keeps the last
    // answer either way for failure messages.
    bool waitFor(const QString& query, const std::function<bool(const QJsonArray&)>& check, int milliseconds)
    {
        QEventLoop loop;
        QTimer next;
        QTimer deadline;
        deadline.setSingleShot(true);
        bool passed = false;
        const auto ask = [&] {
            const HttpResult result =
                httpRequest("GET", m_port, "/api/v1/query?query=" + QUrl::toPercentEncoding(query));
            // The data.result array of the query API; a failed or unparsable reply leaves it
            // empty.
            m_last = jsonObject(result.body)["data"].toObject()["result"].toArray();
            if (check(m_last)) {
                passed = true;
                loop.quit();
            }
        };
        QObject::connect(&next, &QTimer::timeout, &loop, ask);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        next.start(1000);
        deadline.start(milliseconds);
        QTimer::singleShot(0, &loop, ask);
        loop.exec();
        return passed;
    }

    const QJsonArray& last() const { return m_last; }

private:
    quint16 m_port;
    QJsonArray m_last;
};

QString valueOf(const QJsonValue& series)
{
    // A sample's value is a [time, value] pair whose second element is a string, for example "1".
    return series.toObject()["value"].toArray().at(1).toString();
}

// A Prometheus server scrapes the service and finds the fleet's values; a stopped fleet
// turns the devices down within two polls.
TEST(ServePrometheus, ScrapesTheFleet)
{
    const QString prometheus = QStandardPaths::findExecutable("prometheus");
    if (prometheus.isEmpty())
        GTEST_SKIP() << "prometheus is not installed (Debian package prometheus; scripts/setup installs it)";
    FleetFolder folder;
    // north has port 4 refused; south is model 01, which has no monitor.
    ASSERT_TRUE(folder.start({"127.0.7.1 00:90:e8:70:00:01 52 1.3 1 !port4=refuse north",
                              "127.0.7.2 00:90:e8:70:00:02 01 2.1 1 south"}));
    LoggingProcess serve;
    constexpr quint16 servePort = 19164;
    ASSERT_TRUE(folder.startServe(serve, servePort)) << serve.log().toStdString();

    const std::string config = folder.dir.path() + "/prometheus.yml";
    // Scrapes every second with a 1 s timeout, so changes reach the queries within seconds.
    std::ofstream(config) << "global:\n  scrape_interval: 1s\n  scrape_timeout: 1s\n"
                             "scrape_configs:\n  - job_name: quenda\n    static_configs:\n"
                             "      - targets: ['127.0.0.1:"
                          << servePort << "']\n";
    LoggingProcess server;
    constexpr quint16 prometheusPort = 19090;
    // The database goes in the test's folder, and the web server listens only on 127.0.0.1.
    ASSERT_TRUE(server.start(prometheus, {"--config.file=" + QString::fromStdString(config),
                                          "--storage.tsdb.path=" + QString::fromStdString(folder.dir.path() + "/tsdb"),
                                          QString("--web.listen-address=127.0.0.1:%1").arg(prometheusPort)}));
    // Waits up to 30 s for Prometheus to log that it takes requests.
    ASSERT_TRUE(server.waitForLog("Server is ready to receive web requests", 30000)) << server.log().toStdString();

    PrometheusQuery query(prometheusPort);
    // Both devices must be scraped and up before anything else is checked.
    ASSERT_TRUE(query.waitFor("quenda_device_up", [](const QJsonArray& result) {
        return result.size() == 2 && valueOf(result[0]) == "1" && valueOf(result[1]) == "1";
    }, 20000)) << QJsonDocument(query.last()).toJson().toStdString();
    for (const QJsonValue& series : query.last()) {
        const QJsonObject labels = series.toObject()["metric"].toObject();
        // The job label comes from the scrape configuration, and the mac label from the service's
        // page.
        EXPECT_EQ(labels["job"].toString(), "quenda");
        EXPECT_TRUE(labels["mac"].toString() == "00:90:e8:70:00:01" || labels["mac"].toString() == "00:90:e8:70:00:02");
    }
    // The comparison keeps only series whose value is 1, so exactly one Closed port of north is
    // expected.
    ASSERT_TRUE(query.waitFor("quenda_port_state{name=\"north\",state=\"Closed\"} == 1", [](const QJsonArray& result) {
        return result.size() == 1;
    }, 10000)) << QJsonDocument(query.last()).toJson().toStdString();
    EXPECT_EQ(query.last()[0].toObject()["metric"].toObject()["port"].toString(), "4");

    // The log size before the fleet stops, so the down messages are looked for only in what is
    // logged after it.
    const qsizetype before = serve.log().size();
    EXPECT_EQ(folder.fleet.stop(), 0);
    // kTwoPollsMs is 2 × (100 + 500) + 3000 = 4200 ms.
    EXPECT_TRUE(serve.waitForLog("Device north (00:90:e8:70:00:01, 127.0.7.1) is down", kTwoPollsMs, before))
        << serve.log().toStdString();
    EXPECT_TRUE(serve.waitForLog("Device south (00:90:e8:70:00:02, 127.0.7.2) is down", kTwoPollsMs, before))
        << serve.log().toStdString();
    // Later scrapes must then show both devices with value 0.
    EXPECT_TRUE(query.waitFor("quenda_device_up", [](const QJsonArray& result) {
        return result.size() == 2 && valueOf(result[0]) == "0" && valueOf(result[1]) == "0";
    }, 10000)) << QJsonDocument(query.last()).toJson().toStdString();
    // Both processes must end with status 0 on SIGTERM.
    EXPECT_EQ(server.stop(), 0);
    EXPECT_EQ(serve.stop(), 0);
}

}  // namespace
}  // namespace quenda
