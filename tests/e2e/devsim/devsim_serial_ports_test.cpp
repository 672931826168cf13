// The virtual devices' serial ports behind TCP: what the attached equipment answers, the
// monitor answers that follow the connections, and the listener that moves with the port's
// TCP port number after a reboot. Inside a private network namespace.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTcpSocket>

#include <string>
#include <vector>

#include "console_udp.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "support/virtual_fleet.h"

namespace quenda {
namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

// bench: Lumat, four ports with one kind of equipment each; mover: QX100 (one port, low byte
// first, protocol 1) with a loopback connector and a short reboot.
constexpr const char* kFleet =
    "127.0.4.1 00:90:e8:00:04:01 52 1.3 1 !port1=loopback !port2=device:4F4B0D0A !port3=nothing !port4=refuse bench\n"
    "127.0.4.2 00:90:e8:00:04:02 03 2.1 1 !reboot=0.3 !port1=loopback mover\n";

// Port status of port 1 to mover: class 0xDD with its MAC, transaction id 5000, low byte
// first, the checksum and the pad byte.
Bytes portStatusOfMover()
{
    // The sum covers every byte before it and is appended low byte first, then a 0x00 pad. For
    // example, a sum of 0x0512 would append 0x12, 0x05, 0x00.
    Bytes request{0x03, 0xA8, 0x16, 0xDD, 0x00, 0x90, 0xE8, 0x00, 0x04, 0x02, 0x00,
                  0x00, 0x07, 0x00, 0x88, 0x13, 0xD6, 0x01, 0x00};
    unsigned sum = 0;
    for (const uint8_t byte : request)
        sum += byte;
    request.push_back(static_cast<uint8_t>(sum));
    request.push_back(static_cast<uint8_t>(sum >> 8));
    request.push_back(0x00);
    return request;
}

class DevsimSerialPorts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_devsim.start(
            {.shippedData = true, .description = kFleet, .failOnMalformed = true, .options = {"--verbose"}}));
    }

    void TearDown() override
    {
        // Every test ends here, so a malformed request or any other failing run fails the test
        // even when its own checks passed.
        EXPECT_EQ(m_devsim.stop(), 0) << m_devsim.errorOutput();
    }

    // A connected client of the address and port (nullptr when it could not connect).
    static std::unique_ptr<QTcpSocket> connectTo(const QString& address, quint16 port)
    {
        // Both spies are attached before connectToHost, so a connected or error signal emitted
        // during the attempt is recorded.
        auto socket = std::make_unique<QTcpSocket>();
        QSignalSpy connected(socket.get(), &QTcpSocket::connected);
        QSignalSpy failed(socket.get(), &QTcpSocket::errorOccurred);
        socket->connectToHost(address, port);
        // The loop ends when either spy has a record or a 2 s wait for connected passes. Only a
        // recorded connected hands back the socket.
        while (connected.isEmpty() && failed.isEmpty())
            if (!connected.wait(2000))
                break;
        return connected.isEmpty() ? nullptr : std::move(socket);
    }

    // What comes back for the bytes: at least `expected` bytes, or whatever came within the time.
    static QByteArray exchange(QTcpSocket& socket, const QByteArray& bytes, qsizetype expected, int milliseconds = 2000)
    {
        // The spy exists before the write, so a readyRead for a quick reply is not lost.
        QSignalSpy arrivals(&socket, &QTcpSocket::readyRead);
        socket.write(bytes);
        QByteArray answer;
        while (answer.size() < expected) {
            // Buffered bytes are read without waiting, and a wait that passes quietly ends the
            // loop with whatever came. The 5000-byte loopback reply may come in several pieces,
            // which are appended until 5000. With expected 1 and 300 ms, a silent port yields an
            // empty array after one wait.
            if (socket.bytesAvailable() == 0 && !arrivals.wait(milliseconds))
                break;
            answer += socket.readAll();
        }
        return answer;
    }

    static bool refuses(const QString& address, quint16 port)
    {
        QTcpSocket socket;
        QSignalSpy failed(&socket, &QTcpSocket::errorOccurred);
        socket.connectToHost(address, port);
        // No error within 2 s, for instance because the connection succeeded, counts as not
        // refused. Only ConnectionRefusedError counts as refused.
        if (failed.isEmpty() && !failed.wait(2000))
            return false;
        return socket.error() == QAbstractSocket::ConnectionRefusedError;
    }

    std::vector<std::string> moverStatus()
    {
        // Each call sends a fresh request and takes the first answer within 1 s, returning an
        // empty vector when none comes.
        EXPECT_TRUE(m_console.send("127.0.4.2", portStatusOfMover()));
        const auto answer = m_console.receive(1000ms);
        std::vector<std::string> texts;
        if (!answer)
            return texts;
        const Bytes& bytes = answer->bytes;
        // Texts are length-prefixed from offset 18: bytes[at] is the length n, the text fills at+1
        // to at+n, and the next prefix is at at+1+n. For "Listening", n is 9, so the text spans 19
        // to 27 and the next prefix is at 28. The loop stops after seven texts or before a length
        // that would run past the end.
        for (size_t at = 18; texts.size() < 7 && at < bytes.size() && at + 1 + bytes[at] <= bytes.size(); at += 1 + bytes[at])
            texts.emplace_back(bytes.begin() + static_cast<long>(at) + 1, bytes.begin() + static_cast<long>(at) + 1 + bytes[at]);
        return texts;
    }

    test::ProgramResult quenda(QStringList arguments)
    {
        // Prepending the path and then "--dir" yields "--dir <path> …", so every command works in
        // the temporary directory the simulator was given.
        arguments.prepend(QString::fromStdString(m_dir.path()));
        arguments.prepend("--dir");
        return test::runProgram("quenda", arguments);
    }

    test::TempDir m_dir;
    // m_dir is declared before m_devsim and is therefore constructed first, which this reference
    // needs.
    test::VirtualFleet m_devsim{m_dir};
    test::ConsoleUdp m_console;
};

TEST_F(DevsimSerialPorts, EachPortAnswersAsItsEquipmentDoes)
{
    // On bench, TCP ports 4001 to 4004 lead to serial ports 1 to 4 as described in the fleet.
    const auto loopback = connectTo("127.0.4.1", 4001);
    ASSERT_TRUE(loopback);
    EXPECT_EQ(exchange(*loopback, "hello serial", 12), "hello serial");
    const QByteArray many(5000, 'z');
    EXPECT_EQ(exchange(*loopback, many, many.size()), many);

    const auto device = connectTo("127.0.4.1", 4002);
    ASSERT_TRUE(device);
    EXPECT_EQ(exchange(*device, "ATI", 4), "OK\r\n");
    EXPECT_EQ(exchange(*device, "ATZ", 4), "OK\r\n") << "every arrival is answered";

    const auto nothing = connectTo("127.0.4.1", 4003);
    ASSERT_TRUE(nothing) << "a port with nothing attached still takes the connection";
    // Expecting one byte within 300 ms on a port with nothing attached returns an empty array, and
    // the connection stays open.
    EXPECT_EQ(exchange(*nothing, "anyone?", 1, 300), "");
    EXPECT_EQ(nothing->state(), QAbstractSocket::ConnectedState);

    EXPECT_TRUE(refuses("127.0.4.1", 4004));
    // mover has one port, so its 4002 has no listener.
    EXPECT_TRUE(refuses("127.0.4.2", 4002)) << "nothing listens beyond the device's ports";
}

TEST_F(DevsimSerialPorts, MonitorAnswersFollowTheConnectionAndItsTraffic)
{
    const auto idle = moverStatus();
    ASSERT_EQ(idle.size(), 7u);
    EXPECT_EQ(idle, (std::vector<std::string>{"Listening", "TCP", "4001", "9600", "0", "0", "0"}));

    auto client = connectTo("127.0.4.2", 4001);
    ASSERT_TRUE(client);
    ASSERT_EQ(exchange(*client, "12345", 5), "12345");
    // After a five-byte round trip the last three fields go from 0, 0, 0 to 1, 5, 5. After the
    // client leaves, the first drops back to 0 and the other two stay at 5.
    EXPECT_EQ(moverStatus(), (std::vector<std::string>{"Connected", "TCP", "4001", "9600", "1", "5", "5"}));

    client->disconnectFromHost();
    client.reset();
    // Waiting for this log line makes sure the status query comes after the simulator has handled
    // the disconnect.
    ASSERT_TRUE(m_devsim.waitForErrorOutput("127.0.4.2 port 1: a client left, 0 connected")) << m_devsim.errorOutput();
    EXPECT_EQ(moverStatus(), (std::vector<std::string>{"Listening", "TCP", "4001", "9600", "0", "5", "5"}));
}

TEST_F(DevsimSerialPorts, ANewTcpPortNumberTakesEffectAfterTheReboot)
{
    // The later commands address this device by the name mover.
    ASSERT_EQ(quenda({"quick", "127.0.4.2", "--add"}).status, 0);
    const auto set = quenda({"set", "mover", "5.1.9=4100", "--user", "u", "--password", "p", "--yes"});
    ASSERT_EQ(set.status, 0) << set.err.toStdString();
    // Until the reboot, 4001 still accepts connections and 4100 is refused.
    EXPECT_TRUE(connectTo("127.0.4.2", 4001)) << "the old number stays in force until the reboot";
    EXPECT_TRUE(refuses("127.0.4.2", 4100));

    const auto reboot = quenda({"reboot", "mover", "--user", "u", "--password", "p", "--yes"});
    ASSERT_EQ(reboot.status, 0) << reboot.err.toStdString();
    // The listener is only checked after the log reports the new number, and from then on 4001 is
    // refused.
    ASSERT_TRUE(m_devsim.waitForErrorOutput("127.0.4.2:4100 is serial port 1")) << m_devsim.errorOutput();
    const auto moved = connectTo("127.0.4.2", 4100);
    ASSERT_TRUE(moved);
    EXPECT_EQ(exchange(*moved, "moved", 5), "moved");
    EXPECT_TRUE(refuses("127.0.4.2", 4001));
}

}  // namespace
}  // namespace quenda
