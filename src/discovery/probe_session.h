#pragma once

#include <QObject>

#include <string>
#include <vector>

#include "common/device_row.h"
#include "discovery/device_row_sink.h"
#include "discovery/probe_exchange.h"

namespace quenda {

class Prompter;

// The Probe dialog's work without its widgets: one broadcast probe, a 5-s window in which the
// buttons are disabled, one row per MAC (the first answer wins; later answers are still
// listed), "Checksum Error!" for a bad checksum with the device listed anyway, ticks, and
// adding the ticked rows to the device table.
class ProbeSession final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProbeSession)

public:
    ProbeSession(Prompter& prompter, ProbeRunningHook probeRunning, ProbeTimings timings = {},
                 QObject* parent = nullptr);
    ~ProbeSession() override;

    // Empties the list, broadcasts the probe request (see ProbeExchange::broadcast) and opens
    // the window. With names, only through the interfaces named.
    void start(std::span<const std::string> interfaceNames = {});
    // The interfaces of this host, as start() chooses among them; tests hand in their own.
    void setInterfaces(std::vector<NetworkInterfaceInfo> interfaces) { m_interfaces = std::move(interfaces); }
    const std::vector<NetworkInterfaceInfo>& interfaces() const { return m_interfaces; }
    bool isProbing() const { return m_exchange.isProbing(); }
    // Milliseconds left in the window (0 when not probing).
    int remainingMs() const { return m_exchange.remainingMs(); }
    int windowMs() const { return m_exchange.windowMs(); }

    const std::vector<DeviceRow>& rows() const { return m_listing.rows(); }
    // Answers with a bad checksum left out of the list (beyond the cap of such rows).
    size_t answersLeftOut() const { return m_listing.badChecksumLeftOut(); }
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    void setAllChecked(bool checked);

    // Adds the ticked rows (list order) to the device table and sets the status line.
    void addChecked(DeviceRowSink& table);

    const std::string& statusText() const { return m_exchange.statusText(); }
    bool failed() const { return m_exchange.failed(); }

    // Handles one datagram as if it had arrived on the session's socket, through the
    // interface named ("" when unknown).
    void handleDatagram(const QByteArray& datagram, const QString& sender, const QString& interfaceName = {});
    quint16 localPort() const { return m_exchange.localPort(); }

signals:
    void rowAppended(int row);
    void rowsReset();
    void checksChanged();
    void probingChanged(bool probing);
    void statusChanged();

private:
    void finishWindow();

    Prompter& m_prompter;
    ProbeExchange m_exchange;
    ProbeListing m_listing;
    std::vector<NetworkInterfaceInfo> m_interfaces;
    std::vector<bool> m_checked;
};

}  // namespace quenda
