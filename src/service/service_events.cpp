/*
 * Counts traps by sender and type, location reports and device address corrections, and keeps a
 * bounded window of the newest traps for readers. The constructor records each device's current
 * address under its MAC as macForCredentials gives it. The watch overloads route the receiver's
 * trap and refusal signals, and the locating table's row insertions and data changes, into the
 * count methods. Each counted report rescans the device table for changed addresses. fill copies
 * all counters into a snapshot and adds the receiver's own drop count once a receiver is watched.
 */
#include "service/service_events.h"

#include <QDateTime>

#include "common/mac_text.h"
#include "inventory/device_table.h"
#include "locator/locating_server.h"
#include "service/trap_summary.h"
#include "traps/trap_receiver.h"

namespace quenda {

ServiceEvents::ServiceEvents(const DeviceTable& devices, QObject* parent) : QObject(parent), m_devices(devices)
{
    // Seeding the map here makes the addresses present at start the known ones, so only later
    // corrections count as changes.
    for (int row = 0; row < devices.count(); ++row)
        m_addresses[macForCredentials(devices.field(row, ColMac))] = devices.field(row, ColIp);
}

void ServiceEvents::watch(TrapReceiver& receiver)
{
    m_receiver = &receiver;
    connect(&receiver, &TrapReceiver::trapsReceived, this, &ServiceEvents::countTraps);
    connect(&receiver, &TrapReceiver::trapRefused, this, [this] { countDroppedTrap(); });
}

void ServiceEvents::watch(LocatingServer& server)
{
    // Each report either adds a row or rewrites one.
    LocatingTableModel& table = server.table();
    connect(&table, &QAbstractItemModel::rowsInserted, this, [this] { countLocationReport(); });
    connect(&table, &QAbstractItemModel::dataChanged, this, [this] { countLocationReport(); });
}

void ServiceEvents::countTraps(const std::vector<TrapRecord>& records)
{
    // One timestamp, in seconds since the epoch, is shared by every trap in the batch.
    const double now = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    for (const TrapRecord& record : records) {
        const TrapSummary summary = summarizeTrapLines(record.lines);
        ++m_traps[{summary.sender, summary.type}];
        m_recent.push_back(ReceivedTrap{now, summary.sender, summary.type, record.lines});
        // The deque holds at most kKeptTraps (500): the 501st trap pushes out the oldest.
        if (m_recent.size() > kKeptTraps)
            m_recent.pop_front();
    }
}

void ServiceEvents::countLocationReport()
{
    ++m_reports;
    // The server corrects the device table as it handles the report.
    noteAddressChanges();
}

void ServiceEvents::noteAddressChanges()
{
    for (int row = 0; row < m_devices.count(); ++row) {
        const std::string mac = macForCredentials(m_devices.field(row, ColMac));
        const std::string& ip = m_devices.field(row, ColIp);
        const auto [known, added] = m_addresses.try_emplace(mac, ip);
        if (!added && known->second != ip) {
            known->second = ip;
            ++m_addressChanges;
        }
    }
}

void ServiceEvents::fill(ServiceSnapshot& snapshot) const
{
    for (const auto& [key, count] : m_traps)
        snapshot.traps.push_back(TrapCount{key.first, key.second, count});
    // m_receiver stays null until watch(TrapReceiver&) is called, and until then only the refusals
    // counted here are reported.
    snapshot.trapsDropped = m_dropped + (m_receiver ? m_receiver->droppedCount() : 0);
    snapshot.locationReports = m_reports;
    snapshot.addressChanges = m_addressChanges;
}

}  // namespace quenda
