/*
 * Drives one broadcast probe for a device list. start clears the listing and the ticks, then
 * ProbeExchange sends the request and reports each datagram, which handleDatagram turns into a row
 * of ProbeListing. m_checked holds one tick per listed row; it stays in step with the listing
 * because both are cleared together and a tick is pushed only when a row is appended. When the
 * window expires, finishWindow hands the exchange the final row count, and addChecked passes the
 * ticked rows to the device table.
 */
#include "discovery/probe_session.h"

#include <algorithm>

#include "common/prompter.h"
#include "inventory/device_list.h"
#include "discovery/probe_rows.h"
#include "protocol/network_interfaces.h"

namespace quenda {

// The host's interfaces are read once here; start broadcasts through this stored copy, which
// setInterfaces can replace.
ProbeSession::ProbeSession(Prompter& prompter, ProbeRunningHook probeRunning, ProbeTimings timings, QObject* parent)
    : QObject(parent), m_prompter(prompter), m_exchange(prompter, std::move(probeRunning), timings),
      m_interfaces(readNetworkInterfaces())
{
    connect(&m_exchange, &ProbeExchange::windowExpired, this, &ProbeSession::finishWindow);
    connect(&m_exchange, &ProbeExchange::datagramReceived, this, &ProbeSession::handleDatagram);
    connect(&m_exchange, &ProbeExchange::probingChanged, this, &ProbeSession::probingChanged);
    connect(&m_exchange, &ProbeExchange::statusChanged, this, &ProbeSession::statusChanged);
}

ProbeSession::~ProbeSession() = default;

void ProbeSession::start(std::span<const std::string> interfaceNames)
{
    m_listing.clear();
    m_checked.clear();
    emit rowsReset();
    m_exchange.setStatus("Probing...", false);
    m_exchange.broadcast(m_interfaces, interfaceNames);
}

bool ProbeSession::isChecked(int row) const
{
    // Out-of-range rows read as unticked.
    return row >= 0 && row < static_cast<int>(m_checked.size()) && m_checked[static_cast<size_t>(row)];
}

void ProbeSession::setChecked(int row, bool checked)
{
    // Out-of-range rows are ignored and emit no checksChanged.
    if (row < 0 || row >= static_cast<int>(m_checked.size()))
        return;
    m_checked[static_cast<size_t>(row)] = checked;
    emit checksChanged();
}

void ProbeSession::setAllChecked(bool checked)
{
    // Emits checksChanged even when the list is empty.
    std::fill(m_checked.begin(), m_checked.end(), checked);
    emit checksChanged();
}

void ProbeSession::addChecked(DeviceRowSink& table)
{
    std::vector<DeviceRow> ticked;
    const std::vector<DeviceRow>& rows = m_listing.rows();
    // Indexing m_checked by the row index relies on it having one entry per row, which start and
    // handleDatagram keep.
    for (size_t i = 0; i < rows.size(); ++i)
        if (m_checked[i])
            ticked.push_back(rows[i]);
    if (ticked.empty()) {
        m_exchange.setStatus("No device selected : ", true);
        return;
    }
    m_exchange.reportAdded(addProbedRows(table, ticked));
}

void ProbeSession::handleDatagram(const QByteArray& datagram, const QString& sender, const QString& interfaceName)
{
    const auto answer = m_exchange.answerIn(datagram);
    if (!answer)
        return;
    DeviceRow row = probeListRow(*answer, sender.toStdString());
    row.setInterfaceName(interfaceName.toStdString());
    // Any outcome other than Appended adds no row, so no tick is pushed and no rowAppended is
    // emitted; LeftOut also refreshes the count of bad-checksum answers left out.
    const auto outcome = m_listing.add(std::move(row), answer->checksumMatches());
    if (outcome == ProbeListing::Outcome::LeftOut)
        m_exchange.setAnswersLeftOut(m_listing.badChecksumLeftOut());
    if (outcome != ProbeListing::Outcome::Appended)
        return;
    m_checked.push_back(false);
    emit rowAppended(static_cast<int>(m_listing.size()) - 1);
}

void ProbeSession::finishWindow()
{
    m_exchange.finishListing(static_cast<int>(m_listing.size()));
}

}  // namespace quenda
