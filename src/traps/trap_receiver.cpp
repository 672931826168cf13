#include "traps/trap_receiver.h"

#include <QMetaObject>

#include <arpa/inet.h>

#include <ctime>
#include <system_error>
#include <utility>

#include "history/history_sink.h"
#include "history/trap_history.h"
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
// Datagrams held for decoding at most, headers included (a burst of a few hundred thousand
// small traps); the queue holds twice that at worst.
constexpr size_t kMaxQueuedBytes = 64 * 1024 * 1024;
// Record text waiting for the object's thread at most, when every record is handed over.
constexpr size_t kMaxPendingRecordBytes = 32 * 1024 * 1024;
// Records decoded before they are handed over, within one batch of datagrams.
constexpr size_t kSliceRecords = 256;

QString qs(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// What a waiting record costs: its text and its lines hold about the same bytes.
size_t recordCost(const TrapRecord& record)
{
    return 2 * record.text.size() + 64;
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
    m_systemDrops = 0;
    m_logFailed = false;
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

uint64_t TrapReceiver::droppedCount() const
{
    return m_systemDrops.load() + (m_queue ? m_queue->droppedCount() : 0);
}

void TrapReceiver::readSocket()
{
    while (!m_stopping) {
        const auto& datagrams = m_socket->receive(kPollMs);
        for (const TrapSocket::Datagram& datagram : datagrams)
            m_queue->push(datagram.sourceAddress, {datagram.data, datagram.size});
        if (datagrams.empty())
            continue;
        m_queue->notify();
        m_systemDrops = m_socket->systemDrops();
        // Traps that trickle in are gathered for a moment in the socket's buffer, so each
        // wake-up, decode and log flush serves several of them.
        if (datagrams.size() < static_cast<size_t>(TrapSocket::kBatchSize))
            std::this_thread::sleep_for(kGatherTime);
    }
    m_readerDone = true;
}

void TrapReceiver::decode(std::string community)
{
    TrapLogWriter writer(m_workingFolder, [this](const std::string& path, LogFailure failure) {
        m_logFailed = true;
        const std::lock_guard lock(m_mutex);
        m_pending.logFailures.push_back(qs(path) + (failure == LogFailure::Open ? "\nFile could not be opened."
                                                                                : "\nFile could not be written."));
    });
    TrapProcessor processor(writer, [this](const std::string& ip) { return m_senders.find(ip); });
    DatagramBatch batch;
    std::vector<TrapRecord> records;
    std::vector<HistoryEvent> historyEvents;
    // In a storm, most traps are only counted in the history (the logs hold each of them).
    TrapBurstCounter bursts;
    // The sender's address is formatted once for a run of datagrams from the same sender.
    std::array<uint8_t, 4> lastSender{};
    std::string senderText = "0.0.0.0";
    bool unflushed = false;
    uint64_t reportedDrops = 0;
    // Stops once the reader has stopped and everything it read is decoded.
    while (!m_readerDone || !m_queue->empty()) {
        m_queue->takeAll(batch, std::chrono::milliseconds(kPollMs));
        records.clear();
        QString refusal;
        const std::time_t now = std::time(nullptr);
        const std::int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count();
        batch.forEach([&](const QueuedDatagram& datagram) {
            if (datagram.sourceAddress != lastSender) {
                lastSender = datagram.sourceAddress;
                char text[INET_ADDRSTRLEN] = {};
                ::inet_ntop(AF_INET, lastSender.data(), text, sizeof text);
                senderText = text;
            }
            auto trap = readTrapDatagram(datagram.bytes, senderText);
            if (!trap || trap->community != community)
                return;
            TrapDecoding decoding = processor.handle(trap->message, now);
            if (decoding.record) {
                if (m_history && bursts.admit(senderText, nowMs))
                    historyEvents.push_back(trapTextEvent(m_senders.find(senderText), decoding.record->text, nowMs));
                records.push_back(std::move(*decoding.record));
            }
            else
                refusal = qs(decoding.refusal);
            // A large batch goes over in slices, so its records are never all held at once.
            if (records.size() >= kSliceRecords) {
                unflushed = true;
                handOver(records, {}, 0);
                deliverIfDue(std::chrono::steady_clock::now(), false);
            }
        });
        recordHistory(historyEvents, bursts, nowMs, false);
        unflushed = unflushed || !records.empty();
        // Nothing more waiting: the burst is over, its records go to the files and its
        // losses are reported once.
        uint64_t droppedTotal = 0;
        if (m_queue->empty()) {
            if (unflushed)
                writer.flush();
            unflushed = false;
            const uint64_t dropped = droppedCount();
            if (dropped > reportedDrops)
                droppedTotal = reportedDrops = dropped;
        }
        handOver(records, std::move(refusal), droppedTotal);
        deliverIfDue(std::chrono::steady_clock::now(), false);
    }
    writer.flush();
    recordHistory(historyEvents, bursts, 0, true);
    if (const uint64_t dropped = droppedCount(); dropped > reportedDrops)
        handOver(records, {}, dropped);
}

void TrapReceiver::recordHistory(std::vector<HistoryEvent>& events, TrapBurstCounter& bursts, int64_t nowMs,
                                 bool final)
{
    if (!m_history)
        return;
    for (const TrapBurst& burst : final ? bursts.takeAll() : bursts.takeEnded(nowMs)) {
        std::optional<std::string> mac;
        if (!burst.senderIp.empty())
            mac = m_senders.find(burst.senderIp);
        events.push_back(trapBurstEvent(burst, mac));
    }
    if (!events.empty())
        m_history->recordAll(std::exchange(events, {}));
}

void TrapReceiver::handOver(std::vector<TrapRecord>& records, QString refusal, uint64_t droppedTotal)
{
    const std::lock_guard lock(m_mutex);
    for (TrapRecord& record : records) {
        if (m_options.keepNewest == 0 && m_pending.recordBytes + recordCost(record) > kMaxPendingRecordBytes) {
            ++m_pending.skipped;
            continue;
        }
        m_pending.recordBytes += recordCost(record);
        m_pending.records.push_back(std::move(record));
    }
    records.clear();
    while (m_options.keepNewest > 0 && m_pending.records.size() > m_options.keepNewest) {
        m_pending.recordBytes -= recordCost(m_pending.records.front());
        m_pending.records.pop_front();
    }
    if (!refusal.isEmpty())
        m_pending.lastRefusal = std::move(refusal);
    if (droppedTotal > 0)
        m_pending.droppedTotal = droppedTotal;
}

void TrapReceiver::deliverIfDue(std::chrono::steady_clock::time_point now, bool force)
{
    const std::lock_guard lock(m_mutex);
    const bool waiting = !m_pending.records.empty() || !m_pending.lastRefusal.isEmpty() ||
                         !m_pending.logFailures.empty() || m_pending.droppedTotal > 0 || m_pending.skipped > 0;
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
    if (!taken.lastRefusal.isEmpty())
        emit trapRefused(taken.lastRefusal);
    if (!taken.records.empty())
        emit trapsReceived(std::vector<TrapRecord>(std::make_move_iterator(taken.records.begin()),
                                                   std::make_move_iterator(taken.records.end())));
    if (taken.skipped > 0)
        emit recordsSkipped(taken.skipped);
    if (taken.droppedTotal > 0)
        emit trapsDropped(taken.droppedTotal);
}

}  // namespace quenda
