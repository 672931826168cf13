/*
 * Serves every virtual device's serial ports as TCP listeners, all multiplexed through one epoll
 * descriptor that the outer poll loop watches. openPorts turns a device's port parameters into
 * listening sockets on that device's address. Accepted clients are read from, the port's reply is
 * queued (loopback echo, configured answer or nothing), and it is written back as the socket
 * allows. Each watched descriptor maps through m_owners to a device and port index. The per-port
 * traffic counters in the device runtime are kept current for the monitor. When a device's reboot
 * count changes, its ports are closed and reopened once its silent period ends.
 */
#include "devsim/serial_port_server.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "devsim/port_monitor.h"

namespace quenda::devsim {

namespace {

constexpr int kListenBacklog = 8;
constexpr size_t kReadChunk = 4096;
// A client that does not read what comes back is not read from either beyond this.
constexpr size_t kMaxWaiting = 1 << 20;
constexpr int kFailuresLogged = 5;

bool isTcpHostMode(std::string text)
{
    // The comparison ignores case, so "tcp" and "Tcp" also count as TCP mode.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text == "TCP";
}

std::optional<uint16_t> tcpPortNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Accepts only a whole decimal number from 1 to 65535; "0", "80x" and "" all give nullopt.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 1 || value > 65535)
        return std::nullopt;
    return static_cast<uint16_t>(value);
}

// Thousands of devices with several ports each need more descriptors than the usual soft limit.
void raiseDescriptorLimit()
{
    rlimit limit{};
    // Only the soft limit is raised, up to the hard limit. A failed call leaves the limit as it
    // was.
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

SerialPortServer::SerialPortServer(FleetResponder& responder, Log log, bool verbose)
    : m_responder(responder), m_log(std::move(log)), m_verbose(verbose)
{
    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    // There is one DeviceSerial per responder device, at the same index, and the device indices
    // used throughout the server rely on this.
    m_devices.resize(responder.devices().size());
}

SerialPortServer::~SerialPortServer()
{
    for (size_t device = 0; device < m_devices.size(); ++device)
        closePorts(device);
    if (m_epoll >= 0)
        ::close(m_epoll);
}

void SerialPortServer::start()
{
    // Without an epoll descriptor, no port is opened.
    if (m_epoll < 0) {
        m_log(std::string("serial ports: epoll: ") + std::strerror(errno));
        return;
    }
    raiseDescriptorLimit();
    for (size_t device = 0; device < m_devices.size(); ++device)
        openPorts(device);
    // The first kFailuresLogged failures are logged one by one. Past that, one total is logged as
    // well.
    if (m_failedListeners > kFailuresLogged)
        m_log(std::to_string(m_failedListeners) + " serial ports could not listen");
}

SerialPortTraffic& SerialPortServer::traffic(size_t device, int port)
{
    // operator[] creates a zeroed entry for a port that is not yet in the map.
    return m_responder.runtime(device).serialPorts[port];
}

void SerialPortServer::watch(int fd, uint32_t events, Owner owner)
{
    epoll_event event{};
    event.events = events;
    event.data.fd = fd;
    // A descriptor already in m_owners is modified rather than added, because epoll rejects a
    // second add. This lets serveClient switch a client between reading and writing.
    const bool known = m_owners.count(fd) != 0;
    ::epoll_ctl(m_epoll, known ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &event);
    m_owners[fd] = owner;
}

void SerialPortServer::unwatch(int fd)
{
    ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
    m_owners.erase(fd);
}

void SerialPortServer::openPorts(size_t device)
{
    const VirtualDevice& identity = m_responder.devices()[device];
    DeviceRuntime& runtime = m_responder.runtime(device);
    // Counters restart from zero on every open, and ports dropped from the configuration vanish
    // from the monitor.
    runtime.serialPorts.clear();
    const PortMonitor monitor(runtime.store, PortMonitor::fallbackPortCount(identity), runtime.serialPorts);
    DeviceSerial& serial = m_devices[device];
    serial.ports.clear();
    // The port count comes from the parameter table, or from the product id when the table gives
    // none. Ports without an equipment flag keep the default Nothing.
    for (int number = 1; number <= monitor.portCount(); ++number) {
        Port port;
        port.number = number;
        if (const auto found = identity.behaviour.serialPorts.find(number); found != identity.behaviour.serialPorts.end())
            port.equipment = found->second;
        serial.ports.push_back(std::move(port));
    }
    // The ports vector is complete before any descriptor is registered, so the index stored with
    // each listener stays valid.
    for (size_t index = 0; index < serial.ports.size(); ++index) {
        Port& port = serial.ports[index];
        // Every configured port gets a zeroed traffic entry even if it never listens, so the
        // monitor shows it as Closed.
        runtime.serialPorts[port.number] = {};
        // Refusing ports and ports whose host mode is not TCP get no listener at all.
        if (port.equipment.kind == SerialEquipment::Kind::Refuse || !isTcpHostMode(monitor.hostMode(port.number)))
            continue;
        const auto tcpPort = tcpPortNumber(monitor.tcpPortText(port.number));
        if (!tcpPort) {
            m_log(identity.addressText() + " port " + std::to_string(port.number) + ": TCP port \"" +
                  monitor.tcpPortText(port.number) + "\" is not a port number");
            continue;
        }
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const int on = 1;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(*tcpPort);
        // Each listener binds to its device's own IPv4 address, so devices with different
        // addresses can each use the same TCP port, such as 4001.
        address.sin_addr.s_addr = htonl(identity.address);
        // Short-circuit evaluation stops at the first failing step, so errno holds that step's
        // error for the log.
        if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
            ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, kListenBacklog) != 0) {
            if (++m_failedListeners <= kFailuresLogged)
                m_log(identity.addressText() + ":" + std::to_string(*tcpPort) + " (port " + std::to_string(port.number) +
                      ") cannot listen: " + std::strerror(errno));
            if (fd >= 0)
                ::close(fd);
            continue;
        }
        port.listenFd = fd;
        // The listener is registered with its device and port index, so its events find the port
        // without a search.
        watch(fd, EPOLLIN, {device, index});
        runtime.serialPorts[port.number].listening = true;
        if (m_verbose)
            m_log(identity.addressText() + ":" + std::to_string(*tcpPort) + " is serial port " + std::to_string(port.number));
    }
}

void SerialPortServer::closePorts(size_t device)
{
    for (Port& port : m_devices[device].ports) {
        for (Client& client : port.clients)
            closeClient(client);
        port.clients.clear();
        if (port.listenFd >= 0) {
            unwatch(port.listenFd);
            ::close(port.listenFd);
            port.listenFd = -1;
        }
        // Only listening and connections are reset here; the byte counts stay until the next
        // openPorts clears the map.
        SerialPortTraffic& state = traffic(device, port.number);
        state.listening = false;
        state.connections = 0;
    }
}

void SerialPortServer::closeClient(Client& client)
{
    // A client whose descriptor is already -1 is skipped, so a second call closes nothing.
    if (client.fd < 0)
        return;
    unwatch(client.fd);
    ::close(client.fd);
    client.fd = -1;
}

void SerialPortServer::addPollEntries(std::vector<pollfd>& entries)
{
    // Only the epoll descriptor enters the poll set; it becomes readable when any port or client
    // descriptor has an event.
    if (m_epoll >= 0)
        entries.push_back({m_epoll, POLLIN, 0});
}

std::optional<PollParticipant::Clock::time_point> SerialPortServer::nextDue() const
{
    std::optional<Clock::time_point> next;
    // Gives the earliest reopen time over all devices, or nothing when no device is waiting to
    // reopen.
    for (const DeviceSerial& serial : m_devices)
        if (serial.reopenAt)
            next = next ? std::min(*next, *serial.reopenAt) : *serial.reopenAt;
    return next;
}

void SerialPortServer::handlePollEntries(std::span<const pollfd> entries, Clock::time_point now)
{
    if (!entries.empty() && (entries.front().revents & POLLIN)) {
        epoll_event events[64];
        // A timeout of 0 collects up to 64 ready events without blocking; any further events stay
        // ready for the next round.
        const int count = ::epoll_wait(m_epoll, events, static_cast<int>(std::size(events)), 0);
        for (int i = 0; i < count; ++i) {
            const int fd = events[i].data.fd;
            const auto owner = m_owners.find(fd);
            if (owner == m_owners.end())
                continue;  // closed while handling an earlier event
            const auto [device, index] = owner->second;
            Port& port = m_devices[device].ports[index];
            // The port's listener signals new connections. Any other descriptor belongs to one of
            // its clients.
            if (fd == port.listenFd) {
                acceptClients(device, port);
                continue;
            }
            const auto client = std::find_if(port.clients.begin(), port.clients.end(),
                                             [fd](const Client& c) { return c.fd == fd; });
            // A client that serveClient reports gone has already been closed, and only its list
            // entry is erased here.
            if (client != port.clients.end() && !serveClient(device, port, *client, static_cast<short>(events[i].events)))
                port.clients.erase(client);
        }
    }
    // This runs on every call, even without an epoll event, so reboots and reopen deadlines are
    // noticed on timer wakeups.
    noteRebootsAndReopen(now);
}

void SerialPortServer::acceptClients(size_t device, Port& port)
{
    while (true) {
        // Accepts until accept4 fails, which on this non-blocking listener happens once the
        // backlog is empty.
        const int fd = ::accept4(port.listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        // The port's index is recovered from its address within the device's vector, giving the
        // owner to record for the client.
        const auto index = static_cast<size_t>(&port - m_devices[device].ports.data());
        port.clients.push_back({fd, {}});
        watch(fd, EPOLLIN, {device, index});
        // connections mirrors the size of the client list.
        traffic(device, port.number).connections = static_cast<int>(port.clients.size());
        if (m_connectionObserver)
            m_connectionObserver(m_responder.devices()[device], port.number, true);
        if (m_verbose)
            m_log(m_responder.devices()[device].addressText() + " port " + std::to_string(port.number) +
                  ": a client connected, " + std::to_string(port.clients.size()) + " connected");
    }
}

bool SerialPortServer::serveClient(size_t device, Port& port, Client& client, short revents)
{
    SerialPortTraffic& state = traffic(device, port.number);
    const auto index = static_cast<size_t>(&port - m_devices[device].ports.data());
    bool gone = (revents & (EPOLLERR | EPOLLHUP)) != 0;
    // Once kMaxWaiting bytes (1 MiB) wait unsent, no more is read. Further input stays in the
    // socket until sends drain the queue.
    if (!gone && (revents & EPOLLIN) && client.waiting.size() < kMaxWaiting) {
        uint8_t buffer[kReadChunk];
        const ssize_t size = ::read(client.fd, buffer, sizeof buffer);
        if (size > 0) {
            // txBytes counts bytes read from the client, and rxBytes counts bytes sent back to it.
            state.txBytes += static_cast<uint64_t>(size);
            // Loopback queues the same bytes. Device queues its whole answer once per read, so a
            // burst taken in one read gets one answer. Other kinds queue nothing, and the bytes
            // are dropped.
            if (port.equipment.kind == SerialEquipment::Kind::Loopback)
                client.waiting.insert(client.waiting.end(), buffer, buffer + size);
            else if (port.equipment.kind == SerialEquipment::Kind::Device)
                client.waiting.insert(client.waiting.end(), port.equipment.answer.begin(), port.equipment.answer.end());
        } else if (size == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            gone = true;
        }
    }
    if (!gone && !client.waiting.empty()) {
        // MSG_NOSIGNAL makes a send to a closed peer fail with EPIPE instead of raising SIGPIPE.
        const ssize_t written = ::send(client.fd, client.waiting.data(), client.waiting.size(), MSG_NOSIGNAL);
        if (written > 0) {
            state.rxBytes += static_cast<uint64_t>(written);
            // After a partial send, the unsent tail waits for the next EPOLLOUT.
            client.waiting.erase(client.waiting.begin(), client.waiting.begin() + written);
        } else if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            gone = true;
        }
    }
    if (gone) {
        closeClient(client);
        // The client is still in the list at this point, since the caller erases it after return;
        // hence the minus one.
        state.connections = static_cast<int>(port.clients.size()) - 1;
        if (m_connectionObserver)
            m_connectionObserver(m_responder.devices()[device], port.number, false);
        if (m_verbose)
            m_log(m_responder.devices()[device].addressText() + " port " + std::to_string(port.number) +
                  ": a client left, " + std::to_string(state.connections) + " connected");
        return false;
    }
    // Wait for room to write what is left; stop reading while too much is waiting.
    uint32_t events = client.waiting.empty() ? EPOLLIN : EPOLLOUT;
    if (client.waiting.size() < kMaxWaiting)
        events |= EPOLLIN;
    // Re-registering after each event switches the client between waiting for input and waiting
    // for room to write.
    watch(client.fd, events, {device, index});
    return true;
}

void SerialPortServer::noteRebootsAndReopen(Clock::time_point now)
{
    for (size_t device = 0; device < m_devices.size(); ++device) {
        DeviceSerial& serial = m_devices[device];
        const DeviceRuntime& runtime = m_responder.runtime(device);
        // Any change in the runtime's reboot count closes the ports, and reopening is scheduled
        // for the runtime's silentUntil.
        if (runtime.reboots != serial.reboots) {
            serial.reboots = runtime.reboots;
            closePorts(device);
            serial.reopenAt = runtime.silentUntil;
        }
        // If that time has already passed, the ports reopen in this same call.
        if (serial.reopenAt && now >= *serial.reopenAt) {
            serial.reopenAt.reset();
            openPorts(device);
        }
    }
}

}  // namespace quenda::devsim
