#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "traps/sender_directory.h"
#include "traps/trap_record.h"

namespace quenda {

class DatagramQueue;
class HistorySink;
class TrapBurstCounter;
struct HistoryEvent;
class TrapSocket;

struct TrapReceiverOptions {
    // The newest records handed to the window at each delivery; 0 hands over every record.
    size_t keepNewest = 10;
    // Deliveries are at least this far apart, whatever the rate of traps.
    std::chrono::milliseconds deliveryInterval{250};
};

// The trap listener: a datagram socket on the trap port read by a thread of its own, which
// keeps the traps whose community matches, decodes them, appends them to the daily log files
// (flushed after every burst) and hands the records to the object's thread in batches.
class TrapReceiver final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrapReceiver)

public:
    TrapReceiver(std::string workingFolder, const SenderDirectory& senders, TrapReceiverOptions options = {},
                 QObject* parent = nullptr);
    ~TrapReceiver() override;

    // Opens the port and starts listening for traps of that community; on failure, the
    // message to show, and nothing listens.
    std::optional<QString> start(uint16_t port, const std::string& community);
    void stop();
    // Every logged trap is also recorded there (set before start()).
    void setHistory(HistorySink* history) { m_history = history; }
    bool isRunning() const { return m_thread.joinable(); }
    // The socket receive buffer granted by the system for the last start, in bytes.
    int receiveBufferBytes() const { return m_receiveBuffer; }
    // Traps lost since the last start: dropped by the system (receive buffer full) or by the
    // receiver (its queue full).
    uint64_t droppedCount() const;
    // True once a log file could not be opened or written since the last start.
    bool logFailed() const { return m_logFailed; }

signals:
    // Decoded traps, oldest first (only the newest ones when the receiver keeps a few).
    void trapsReceived(const std::vector<quenda::TrapRecord>& records);
    // A trap that is neither shown nor logged, with its message ("SNMP Error"...).
    void trapRefused(const QString& message);
    // A log file that could not be opened or written, with its message.
    void logFileFailed(const QString& message);
    // More traps were lost (see droppedCount()); at most once per burst, with the total so far.
    void trapsDropped(quint64 total);
    // Records that were logged but not handed over because too many were waiting for the
    // object's thread (only when every record is handed over), since the last report.
    void recordsSkipped(quint64 count);

private:
    struct Pending {
        std::deque<TrapRecord> records;
        size_t recordBytes = 0;
        uint64_t skipped = 0;
        // A storm of refused traps shows only its last message.
        QString lastRefusal;
        std::vector<QString> logFailures;
        uint64_t droppedTotal = 0;
        bool scheduled = false;
    };

    void readSocket();
    void decode(std::string community);
    void handOver(std::vector<TrapRecord>& records, QString refusal, uint64_t droppedTotal);
    // Hands the history the events of a batch and the bursts that ended (all of them: final).
    void recordHistory(std::vector<HistoryEvent>& events, TrapBurstCounter& bursts, int64_t nowMs, bool final);
    void deliverIfDue(std::chrono::steady_clock::time_point now, bool force);
    void deliver();

    std::string m_workingFolder;
    const SenderDirectory& m_senders;
    TrapReceiverOptions m_options;
    HistorySink* m_history = nullptr;
    std::unique_ptr<TrapSocket> m_socket;
    std::unique_ptr<DatagramQueue> m_queue;
    std::thread m_reader;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_readerDone{true};
    std::atomic<uint64_t> m_systemDrops{0};
    std::atomic<bool> m_logFailed{false};
    int m_receiveBuffer = 0;
    std::mutex m_mutex;
    Pending m_pending;
    std::chrono::steady_clock::time_point m_lastDelivery{};
};

}  // namespace quenda
