#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <cstdint>
#include <ctime>
#include <functional>
#include <span>

#include "locator/locating_table_model.h"
#include "locator/location_report.h"

class QUdpSocket;

namespace quenda {

class DeviceList;
class LowerPaneState;
class Prompter;

struct LocatingServerOptions {
    // After an "Unknown ID" box, further notices within this time go to the status line.
    int noticeQuietMs = 5000;
    // The time of a report (tests set it).
    std::function<std::time_t()> clock = [] { return std::time(nullptr); };
};

// The locating server: a datagram socket on the configured port of every local address.
// Each report fills the table, and a known device that reports another IP address than the
// device table holds has its address corrected there.
class LocatingServer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocatingServer)

public:
    static constexpr auto kUnknownIdText = "Unknown ID";
    static constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;

    // Addresses are corrected in the list's device table; the selected device's configuration
    // is asked to refresh while lowerPane shows it; bind failures and notices go to prompter.
    LocatingServer(DeviceList& list, const LowerPaneState& lowerPane, Prompter& prompter, QObject* parent = nullptr,
                   LocatingServerOptions options = {});
    ~LocatingServer() override;

    // Listens on the port (closing a socket already open first); a port that cannot be bound
    // is reported to the user with its number. True when listening.
    bool start(uint16_t port);
    void stop();
    bool isListening() const { return m_socket != nullptr; }
    uint16_t port() const { return m_port; }

    LocatingTableModel& table() { return m_table; }
    const LocatingTableModel& table() const { return m_table; }

    // Handles one received datagram as the socket delivers it.
    void handleDatagram(std::span<const uint8_t> datagram, const QString& sender = {});

signals:
    // The corrected device is the selected one and the configuration view shows it.
    void configurationRefreshRequested();
    // A line for the pane's status: listening, stopped, notices that got no box.
    void statusChanged(const QString& text);

private:
    void readPending();
    void correctDeviceTable(const LocationReport& report);
    void noteUnknownTypes(const LocationReport& report, const QString& sender);
    std::string now() const;

    DeviceList& m_list;
    const LowerPaneState& m_lowerPane;
    Prompter& m_prompter;
    LocatingServerOptions m_options;
    LocatingTableModel m_table;
    QUdpSocket* m_socket = nullptr;
    uint16_t m_port = 0;
    bool m_noticeOpen = false;
    QElapsedTimer m_sinceNotice;
};

}  // namespace quenda
