#pragma once

#include <QObject>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "service/service_snapshot.h"
#include "traps/trap_record.h"

namespace quenda {

class DeviceTable;
class LocatingServer;
class TrapReceiver;

// A trap as the service keeps it for its readers.
struct ReceivedTrap {
    double time = 0;
    std::string sender;
    std::string type;
    std::vector<std::string> lines;
};

// Counts what the trap receiver and the locating server deliver, and keeps the newest traps.
class ServiceEvents final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServiceEvents)

public:
    static constexpr size_t kKeptTraps = 500;

    explicit ServiceEvents(const DeviceTable& devices, QObject* parent = nullptr);

    void watch(TrapReceiver& receiver);
    void watch(LocatingServer& server);

    // Adds the counters to a snapshot.
    void fill(ServiceSnapshot& snapshot) const;
    const std::deque<ReceivedTrap>& recentTraps() const { return m_recent; }

    void countTraps(const std::vector<TrapRecord>& records);
    void countDroppedTrap() { ++m_dropped; }
    void countLocationReport();

private:
    void noteAddressChanges();

    const DeviceTable& m_devices;
    std::map<std::pair<std::string, std::string>, uint64_t> m_traps;
    std::deque<ReceivedTrap> m_recent;
    std::map<std::string, std::string> m_addresses;
    const TrapReceiver* m_receiver = nullptr;
    uint64_t m_dropped = 0;  // refused by the receiver; its own queue and kernel drops come from m_receiver
    uint64_t m_reports = 0;
    uint64_t m_addressChanges = 0;
};

}  // namespace quenda
