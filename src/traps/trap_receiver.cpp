#include "traps/trap_receiver.h"

#include <QMetaObject>

#include <ctime>
#include <system_error>

#include "traps/datagram_queue.h"
#include "traps/trap_datagram.h"
#include "traps/trap_log_writer.h"
#include "traps/trap_processor.h"
#include "traps/trap_socket.h"

namespace quenda {

namespace {

// How long the listening thread waits for a datagram before it looks at its stop flag and
// at records waiting for delivery.
constexpr int kPollMs = 50;
constexpr std::chrono::milliseconds kGatherTime{10};
// Datagrams held for decoding at most (a burst of a few hundred thousand traps).
constexpr size_t kMaxQueuedBytes = 256 * 1024 * 1024;

QString qs(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TrapReceiver::TrapReceiver(std::string workingFolder, const SenderDirectory& senders, TrapReceiverOptions options,
                           QObject* parent)
    : QObject(parent), m_workingFolder(std::move(workingFolder)), m_senders(senders), m_options(options)
{
}

TrapReceiver::~TrapReceiver()
{
    stop();
}

std::optional<QString> TrapReceiver::start(uint16_t port, const std::string& community)
{
    stop();
    auto socket = std::make_unique<TrapSocket>();
    switch (socket->open(port)) {
    case TrapSocket::OpenError::Socket:
        return QString("Failure... Create Session()");
    case TrapSocket::OpenError::Bind:
        return QString("Failure... SnmpRegister()");
    case TrapSocket::OpenError::None:
        break;
    }
    m_receiveBuffer = socket->receiveBufferBytes();
    m_socket = std::move(socket);
    m_queue = std::make_unique<DatagramQueue>(kMaxQueuedBytes);
    m_stopping = false;
    m_readerDone = false;
    try {
        m_thread = std::thread(&TrapReceiver::decode, this, community);
        m_reader = std::thread(&TrapReceiver::readSocket, this);
    } catch (const std::system_error&) {
        m_stopping = true;
        m_readerDone = true;
        if (m_thread.joinable())
            m_thread.join();
        m_socket.reset();
        return QString("Startup fail...");
    }
    return std::nullopt;
}

void TrapReceiver::stop()
{
    if (!m_thread.joinable())
        return;
    m_stopping = true;
    if (m_reader.joinable())
        m_reader.join();
    m_thread.join();
    m_socket.reset();
    // Records of the last burst still go to the window.
    deliver();
}

void TrapReceiver::readSocket()
{
    std::vector<QueuedDatagram> copies;
    while (!m_stopping) {
        const auto& datagrams = m_socket->receive(kPollMs);
        for (const TrapSocket::Datagram& datagram : datagrams)
            copies.push_back({datagram.sourceAddress, {datagram.data, datagram.data + datagram.size}});
        m_queue->push(copies);
        // Traps that trickle in are gathered for a moment in the socket's buffer, so each
        // wake-up, decode and log flush serves several of them.
        if (!datagrams.empty() && datagrams.size() < static_cast<size_t>(TrapSocket::kBatchSize))
            std::this_thread::sleep_for(kGatherTime);
    }
    m_readerDone = true;
}

void TrapReceiver::decode(std::string community)
{
    TrapLogWriter writer(m_workingFolder, [this](const std::string& path) {
        const std::lock_guard lock(m_mutex);
        m_pending.logFailures.push_back(qs(path) + "\nFile could not be opened.");
    });
    TrapProcessor processor(writer, [this](const std::string& ip) { return m_senders.find(ip); });
    bool unflushed = false;
    // Stops once the reader has stopped and everything it read is decoded.
    while (!m_readerDone || !m_queue->empty()) {
        const std::vector<QueuedDatagram> datagrams = m_queue->takeAll(std::chrono::milliseconds(kPollMs));
        std::vector<TrapRecord> records;
        std::vector<QString> refusals;
        const std::time_t now = std::time(nullptr);
        for (const QueuedDatagram& datagram : datagrams) {
            auto trap = readTrapDatagram(datagram.bytes, datagram.sourceAddress);
            if (!trap || trap->community != community)
                continue;
            TrapDecoding decoding = processor.handle(trap->message, now);
            if (decoding.record)
                records.push_back(std::move(*decoding.record));
            else
                refusals.push_back(qs(decoding.refusal));
        }
        unflushed = unflushed || !records.empty();
        // Nothing more waiting: the burst is over.
        if (unflushed && m_queue->empty()) {
            writer.flush();
            unflushed = false;
        }
        {
            const std::lock_guard lock(m_mutex);
            for (TrapRecord& record : records)
                m_pending.records.push_back(std::move(record));
            while (m_options.keepNewest > 0 && m_pending.records.size() > m_options.keepNewest)
                m_pending.records.pop_front();
            for (QString& refusal : refusals)
                m_pending.refusals.push_back(std::move(refusal));
        }
        deliverIfDue(std::chrono::steady_clock::now(), false);
    }
    writer.flush();
}

void TrapReceiver::deliverIfDue(std::chrono::steady_clock::time_point now, bool force)
{
    const std::lock_guard lock(m_mutex);
    const bool waiting =
        !m_pending.records.empty() || !m_pending.refusals.empty() || !m_pending.logFailures.empty();
    if (!waiting || m_pending.scheduled || (!force && now - m_lastDelivery < m_options.deliveryInterval))
        return;
    m_pending.scheduled = true;
    m_lastDelivery = now;
    QMetaObject::invokeMethod(this, &TrapReceiver::deliver, Qt::QueuedConnection);
}

void TrapReceiver::deliver()
{
    Pending taken;
    {
        const std::lock_guard lock(m_mutex);
        std::swap(taken, m_pending);
    }
    for (const QString& failure : taken.logFailures)
        emit logFileFailed(failure);
    // A storm of refused traps shows its last message once per delivery.
    if (!taken.refusals.empty())
        emit trapRefused(taken.refusals.back());
    if (!taken.records.empty())
        emit trapsReceived(std::vector<TrapRecord>(std::make_move_iterator(taken.records.begin()),
                                                   std::make_move_iterator(taken.records.end())));
}

}  // namespace quenda
