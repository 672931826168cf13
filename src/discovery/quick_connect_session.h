#pragma once

#include <QObject>

#include <array>
#include <cstdint>
#include <string>

#include "discovery/device_row_sink.h"
#include "discovery/probe_exchange.h"
#include "discovery/probe_rows.h"

namespace quenda {

class Prompter;

// The Quick Connect dialog's work without its widgets: the probe request to one address, the
// five fields of the answer, the status line, and adding the device with search type "Quick".
class QuickConnectSession final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuickConnectSession)

public:
    QuickConnectSession(Prompter& prompter, ProbeRunningHook probeRunning, ProbeTimings timings = {},
                        QObject* parent = nullptr);
    ~QuickConnectSession() override;

    // Probes the address given by the four octets of the address field.
    void start(const std::array<uint8_t, 4>& octets);
    bool isProbing() const { return m_exchange.isProbing(); }
    int remainingMs() const { return m_exchange.remainingMs(); }
    // "Add" is offered once the first probe has ended.
    bool hasProbed() const { return m_hasProbed; }

    // Takes and empties the five fields and adds the device when it can.
    QuickAddResult add(DeviceRowSink& table);

    const QuickConnectFields& fields() const { return m_fields; }
    const std::string& probedAddress() const { return m_address; }
    const std::string& statusText() const { return m_exchange.statusText(); }
    bool failed() const { return m_exchange.failed(); }
    // "IP Address", or "Enter new IP Address" after a device was added.
    const std::string& addressLabel() const { return m_addressLabel; }

    void handleDatagram(const QByteArray& datagram);

signals:
    void fieldsChanged();
    void probingChanged(bool probing);
    void statusChanged();
    // A device was added: the address field is to be emptied.
    void addressFieldCleared();

private:
    void finishProbe(std::string status, bool failed);

    Prompter& m_prompter;
    ProbeExchange m_exchange;
    QuickConnectFields m_fields;
    std::string m_address;
    std::string m_addressLabel = "IP Address";
    bool m_hasProbed = false;
};

}  // namespace quenda
