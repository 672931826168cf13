/*
 * Probes every address of a range by unicast, a batch at a time on a timer, then lists the
 * answers. start sends the first batch at once and starts m_pace only if addresses remain. Each
 * sendBatch advances m_probed, and the batch that reaches the end stops the timer and opens the
 * answer window. Answers go through ProbeListing as in the Probe dialog, capped at one row per
 * address of the range, and progressChanged reports the probed and found counts after each batch
 * and each new row.
 */
#include "discovery/sweep_session.h"

#include <algorithm>

#include "discovery/probe_rows.h"

namespace quenda {

std::string sweepProgressText(int probed, int total, int found)
{
    // Plurals follow total and found, not probed: (1, 1, 0) gives "1 of 1 address probed, 0
    // devices found".
    return std::to_string(probed) + " of " + std::to_string(total) + (total == 1 ? " address" : " addresses") +
           " probed, " + std::to_string(found) + (found == 1 ? " device" : " devices") + " found";
}

SweepSession::SweepSession(Prompter& prompter, ProbeRunningHook probeRunning, ProbeTimings timings,
                           SweepPacing pacing, QObject* parent)
    : QObject(parent), m_exchange(prompter, std::move(probeRunning), timings), m_pacing(pacing)
{
    // A batch size of at least one makes every sendBatch advance, so the timer always stops.
    m_pacing.batchSize = std::max(1, m_pacing.batchSize);
    m_pace.setTimerType(Qt::PreciseTimer);
    m_pace.setInterval(std::max(0, m_pacing.intervalMs));
    connect(&m_pace, &QTimer::timeout, this, &SweepSession::sendBatch);
    connect(&m_exchange, &ProbeExchange::windowExpired, this, &SweepSession::finishWindow);
    connect(&m_exchange, &ProbeExchange::datagramReceived, this, &SweepSession::handleDatagram);
    connect(&m_exchange, &ProbeExchange::probingChanged, this, &SweepSession::probingChanged);
    connect(&m_exchange, &ProbeExchange::statusChanged, this, &SweepSession::statusChanged);
}

SweepSession::~SweepSession() = default;

void SweepSession::start(const AddressRange& range)
{
    m_range = range;
    m_probed = 0;
    m_listing.clear();
    emit rowsReset();
    m_exchange.setStatus("Probing...", false);
    m_exchange.begin();
    reportProgress();
    sendBatch();
    if (m_probed < addressCount())
        m_pace.start();
}

void SweepSession::sendBatch()
{
    const int total = addressCount();
    // With batchSize 32 and 100 addresses, the batches cover offsets 0–31, 32–63, 64–95 and 96–99;
    // an empty range sends nothing and opens the window at once.
    const int end = std::min(total, m_probed + m_pacing.batchSize);
    for (; m_probed < end; ++m_probed)
        m_exchange.sendRequest(QHostAddress(m_range.first + static_cast<quint32>(m_probed)));
    reportProgress();
    if (m_probed < total)
        return;
    m_pace.stop();
    m_exchange.openWindow();
}

void SweepSession::handleDatagram(const QByteArray& datagram, const QString& sender)
{
    const auto answer = m_exchange.answerIn(datagram);
    // Each address answers once; more rows than addresses come only from a faulty or hostile
    // network and are not listed.
    if (!answer || m_listing.size() >= m_range.count())
        return;
    const auto outcome =
        m_listing.add(probeListRow(*answer, sender.toStdString(), kSearchQuick), answer->checksumMatches());
    if (outcome == ProbeListing::Outcome::LeftOut)
        m_exchange.setAnswersLeftOut(m_listing.badChecksumLeftOut());
    if (outcome != ProbeListing::Outcome::Appended)
        return;
    emit rowAppended(static_cast<int>(m_listing.size()) - 1);
    reportProgress();
}

void SweepSession::addAll(DeviceRowSink& table)
{
    // With no rows, only an error status is set and the table is left as it is.
    if (m_listing.empty()) {
        m_exchange.setStatus("No device probed : ", true);
        return;
    }
    m_exchange.reportAdded(addProbedRows(table, m_listing.rows()));
}

void SweepSession::finishWindow()
{
    m_exchange.finishListing(static_cast<int>(m_listing.size()));
}

void SweepSession::reportProgress()
{
    emit progressChanged(m_probed, static_cast<int>(m_listing.size()));
}

}  // namespace quenda
