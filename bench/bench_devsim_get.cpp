// Answers per second of a fleet of 700 virtual devices polled with gets of everything, each
// request built for its device (class, byte order, pad byte) and at most kInFlight at a time.
// It sends datagrams, so it refuses to run unless every network interface is loopback:
//   scripts/netns-run build/bench/bench_devsim_get
#include <benchmark/benchmark.h>
#include "bench_support.h"

#include <QCoreApplication>
#include <QNetworkInterface>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "devsim/fleet_description.h"

namespace {


constexpr int kFleetSize = 700;
constexpr int kRoundsPerIteration = 10;
constexpr int kInFlight = 32;
constexpr int kStallMs = 200;

void put16(std::vector<uint8_t>& out, unsigned value, bool highFirst)
{
    out.push_back(static_cast<uint8_t>(highFirst ? value >> 8 : value));
    out.push_back(static_cast<uint8_t>(highFirst ? value : value >> 8));
}

// The get of everything for one device, as the console sends it.
std::vector<uint8_t> getEverything(const quenda::devsim::VirtualDevice& device)
{
    const bool highFirst = device.highByteFirst();
    std::vector<uint8_t> out{0x03, 0xA8, 0x16, static_cast<uint8_t>(device.protocolVersion == 2 ? 0xDB : 0xDA)};
    if (device.protocolVersion == 2) {
        out.insert(out.end(), device.mac.begin(), device.mac.end());
        out.push_back(0x02);
    }
    out.insert(out.end(), {0x00, 0x00});
    put16(out, 9, highFirst);
    put16(out, 0x1234, highFirst);
    out.insert(out.end(), {0xA0, 0x01, 0x00, 0x00, 0x00});
    unsigned sum = 0;
    for (const uint8_t byte : out)
        sum += byte;
    put16(out, sum & 0xFFFF, highFirst);
    if (device.protocolVersion != 2)
        out.push_back(0x00);
    return out;
}

class PollingSocket {
public:
    PollingSocket()
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        const int buffer = 4 * 1024 * 1024;
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
        sockaddr_in any{};
        any.sin_family = AF_INET;
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&any), sizeof any);
    }
    ~PollingSocket() { ::close(m_fd); }
    PollingSocket(const PollingSocket&) = delete;
    PollingSocket& operator=(const PollingSocket&) = delete;

    void send(uint32_t address, const std::vector<uint8_t>& datagram)
    {
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(2002);
        target.sin_addr.s_addr = htonl(address);
        ::sendto(m_fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof target);
    }

    // One answer of a get (code 0xA2); false when none came within the stall time.
    bool receiveAnswer()
    {
        pollfd entry{m_fd, POLLIN, 0};
        if (::poll(&entry, 1, kStallMs) <= 0)
            return false;
        uint8_t buffer[2048];
        return ::recv(m_fd, buffer, sizeof buffer, 0) > 0;
    }

private:
    int m_fd = -1;
};

void BM_GetEverythingFrom700Devices(benchmark::State& state)
{
    const auto fleet = quenda::devsim::generatedFleet(kFleetSize);
    std::vector<std::vector<uint8_t>> requests;
    for (const auto& device : fleet)
        requests.push_back(getEverything(device));
    PollingSocket socket;
    long long answered = 0;
    long long lost = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int total = kFleetSize * kRoundsPerIteration;
        int sent = 0;
        int outstanding = 0;
        while (sent < total || outstanding > 0) {
            while (sent < total && outstanding < kInFlight) {
                const size_t device = static_cast<size_t>(sent % kFleetSize);
                socket.send(fleet[device].address, requests[device]);
                ++sent;
                ++outstanding;
            }
            if (socket.receiveAnswer()) {
                ++answered;
                --outstanding;
            } else {
                lost += outstanding;  // a stall ends the wait for what is in flight
                outstanding = 0;
            }
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["answers_per_second"] = static_cast<double>(answered) / seconds;
    state.counters["answers"] = static_cast<double>(answered);
    state.counters["lost"] = static_cast<double>(lost);
}
BENCHMARK(BM_GetEverythingFrom700Devices)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return quenda::bench::runBenchmarks(argc, argv, kFleetSize, {"--data", QUENDA_DATA_DIR});
}
