#pragma once

#include <QObject>
#include <QTimer>

#include <string>
#include <vector>

#include "common/device_row.h"
#include "discovery/address_range.h"
#include "discovery/device_row_sink.h"
#include "discovery/probe_exchange.h"

namespace quenda {

class Prompter;

// How a sweep spreads its probes: batchSize requests every intervalMs, so that a block of
// 4096 addresses neither floods the network nor takes long (1024 addresses in about 0.6 s).
struct SweepPacing {
    int batchSize = 32;
    int intervalMs = 20;
};

// "512 of 1024 addresses probed, 3 devices found"
std::string sweepProgressText(int probed, int total, int found);

// Quick Connect for a range of addresses: the probe request to every address of the range,
// paced, then the window for late answers (ProbeTimings::windowMs after the last request).
// Answers are listed as the Probe dialog lists them (one row per MAC, the first answer wins,
// "Checksum Error!" for a bad checksum with the device listed anyway), with search type "Quick"
// because a device found this way is managed by unicast like one found by Quick Connect.
class SweepSession final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SweepSession)

public:
    SweepSession(Prompter& prompter, ProbeRunningHook probeRunning, ProbeTimings timings = {},
                 SweepPacing pacing = {}, QObject* parent = nullptr);
    ~SweepSession() override;

    // Empties the list and starts probing the range.
    void start(const AddressRange& range);
    bool isProbing() const { return m_exchange.isProbing(); }
    // Milliseconds left in the window after the last request (0 while requests go out).
    int remainingMs() const { return m_exchange.remainingMs(); }

    int addressCount() const { return static_cast<int>(m_range.count()); }
    int probedCount() const { return m_probed; }
    const std::vector<DeviceRow>& rows() const { return m_listing.rows(); }

    // Adds every listed device as the Probe dialog adds ticked rows and sets the status line.
    void addAll(DeviceRowSink& table);

    const std::string& statusText() const { return m_exchange.statusText(); }
    bool failed() const { return m_exchange.failed(); }

    void handleDatagram(const QByteArray& datagram, const QString& sender);

signals:
    void rowAppended(int row);
    void rowsReset();
    // Addresses probed so far and devices listed.
    void progressChanged(int probed, int found);
    void probingChanged(bool probing);
    void statusChanged();

private:
    void sendBatch();
    void finishWindow();
    void reportProgress();

    ProbeExchange m_exchange;
    SweepPacing m_pacing;
    QTimer m_pace;
    AddressRange m_range;
    int m_probed = 0;
    ProbeListing m_listing;
};

}  // namespace quenda
