/*
 * Probes a single address and keeps the answer's fields until they are added. start records the
 * address text and sends one request. The first answer that ProbeExchange accepts fills m_fields
 * and ends the probe as a success, while the window expiring ends it as a failure. Both endings go
 * through finishProbe, which sets m_hasProbed. add then takes the fields, empties them, and adds
 * the device unless the last probe failed.
 */
#include "discovery/quick_connect_session.h"

#include "common/prompter.h"
#include "inventory/device_list.h"

namespace quenda {

QuickConnectSession::QuickConnectSession(Prompter& prompter, ProbeRunningHook probeRunning, ProbeTimings timings,
                                         QObject* parent)
    : QObject(parent), m_prompter(prompter), m_exchange(prompter, std::move(probeRunning), timings)
{
    m_exchange.setStatus("Probe a device with IP address : ", false);
    connect(&m_exchange, &ProbeExchange::windowExpired, this,
            [this] { finishProbe("Failed in probing with IP address. : ", true); });
    connect(&m_exchange, &ProbeExchange::datagramReceived, this,
            [this](const QByteArray& datagram) { handleDatagram(datagram); });
    connect(&m_exchange, &ProbeExchange::probingChanged, this, &QuickConnectSession::probingChanged);
    connect(&m_exchange, &ProbeExchange::statusChanged, this, &QuickConnectSession::statusChanged);
}

QuickConnectSession::~QuickConnectSession() = default;

void QuickConnectSession::start(const std::array<uint8_t, 4>& octets)
{
    m_exchange.setStatus("Probing...", false);
    m_fields.clear();
    emit fieldsChanged();
    // The text form is kept for add and the status line, and is also parsed back into the address
    // the request goes to.
    m_address = ipv4Text(octets);
    m_exchange.send(QHostAddress(QString::fromStdString(m_address)));
}

void QuickConnectSession::handleDatagram(const QByteArray& datagram)
{
    const auto answer = m_exchange.answerIn(datagram);
    if (!answer)
        return;
    m_fields = quickConnectFields(*answer);
    emit fieldsChanged();
    m_addressLabel = "IP Address";
    finishProbe("Succeeded in probing with IP address : ", false);
}

QuickAddResult QuickConnectSession::add(DeviceRowSink& table)
{
    // The fields are copied and emptied before the failure check, so they are gone even when
    // nothing is added.
    const QuickConnectFields fields = m_fields;
    m_fields.clear();
    emit fieldsChanged();
    if (m_exchange.failed())
        return QuickAddResult::Nothing;
    const QuickAddResult result = addQuickConnectDevice(table, fields, m_address);
    // Added and AddressUpdated both relabel the address field and ask for it to be emptied;
    // AlreadyExists only sets an error status; TableFull shows a warning box instead of changing
    // the status.
    switch (result) {
    case QuickAddResult::Added:
    case QuickAddResult::AddressUpdated:
        m_addressLabel = "Enter new IP Address";
        emit addressFieldCleared();
        m_exchange.setStatus("Device added successfully : " + m_address, false);
        break;
    case QuickAddResult::AlreadyExists:
        m_exchange.setStatus("Device already exist : ", true);
        break;
    case QuickAddResult::TableFull:
        m_prompter.showMessage(DeviceList::kErrorCaption, DeviceList::kTableFullText, MessageIcon::Warning);
        break;
    case QuickAddResult::Nothing:
        break;
    }
    return result;
}

void QuickConnectSession::finishProbe(std::string status, bool failed)
{
    m_hasProbed = true;
    m_exchange.finish(std::move(status), failed);
}

}  // namespace quenda
