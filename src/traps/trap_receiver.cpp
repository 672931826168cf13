#include "traps/trap_receiver.h"

#include <QMetaObject>

#include <ctime>
#include <system_error>

#include "traps/trap_datagram.h"
#include "traps/trap_log_writer.h"
#include "traps/trap_processor.h"
#include "traps/trap_socket.h"

namespace quenda {

namespace {

// How long the listening thread waits for a datagram before it looks at its stop flag and
// at records waiting for delivery.
constexpr int kPollMs = 50;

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
    m_stopping = false;
    try {
        m_thread = std::thread(&TrapReceiver::listen, this, community);
    } catch (const std::system_error&) {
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
    m_thread.join();
    m_socket.reset();
    // Records of the last burst still go to the window.
    deliver();
}

void TrapReceiver::listen(std::string community)
{
    TrapLogWriter writer(m_workingFolder, [this](const std::string& path) {
        const std::lock_guard lock(m_mutex);
        m_pending.logFailures.push_back(qs(path) + "\nFile could not be opened.");
    });
    TrapProcessor processor(writer, [this](const std::string& ip) { return m_senders.find(ip); });
    bool unflushed = false;
    while (!m_stopping) {
        const auto& datagrams = m_socket->receive(kPollMs);
        std::vector<TrapRecord> records;
        std::vector<QString> refusals;
        const std::time_t now = std::time(nullptr);
        for (const TrapSocket::Datagram& datagram : datagrams) {
            auto trap = readTrapDatagram({datagram.data, datagram.size}, datagram.sourceAddress);
            if (!trap || trap->community != community)
                continue;
            TrapDecoding decoding = processor.handle(trap->message, now);
            if (decoding.record)
                records.push_back(std::move(*decoding.record));
            else
                refusals.push_back(qs(decoding.refusal));
        }
        unflushed = unflushed || !records.empty();
        // A short batch means the socket is drained: the burst is over.
        if (unflushed && datagrams.size() < static_cast<size_t>(TrapSocket::kBatchSize)) {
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
