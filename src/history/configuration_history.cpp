/*
 * Turns a management session's request-engine signals into history records for the selected
 * device. An answered get refreshes m_baseline, the values last read per identifier, and each set
 * request captures the modified rows into m_sent. An answered set then records every sent value
 * against the baseline and folds the values into it. Reboots are recorded when they end, against
 * the MAC captured when the request went out, and of() finds the history again by object name
 * among the list's children.
 */
#include "history/configuration_history.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

#include "config/configuration_list_model.h"
#include "history/history_event.h"
#include "common/working_directory.h"
#include "history/history_recorder.h"
#include "inventory/device_table.h"
#include "management/management_session.h"
#include "protocol/request_engine.h"

namespace quenda {
namespace {

constexpr auto kObjectName = "quenda-configuration-history";

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

std::string compactJson(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

}  // namespace

ConfigurationHistory::ConfigurationHistory(RequestEngine& engine, ConfigurationListModel& list, HistorySink& sink,
                                           MacSource selectedMac, QObject* parent)
    : QObject(parent), m_list(list), m_sink(sink), m_selectedMac(std::move(selectedMac))
{
    setObjectName(QString::fromLatin1(kObjectName));
    connect(&engine, &RequestEngine::requestSent, this, &ConfigurationHistory::onRequestSent);
    connect(&engine, &RequestEngine::operationEnded, this, &ConfigurationHistory::onEnded);
}

// As a Qt child of the list, the history is deleted with the list.
ConfigurationHistory* ConfigurationHistory::attach(ManagementSession& session, HistorySink& sink,
                                                   MacSource selectedMac)
{
    // A child of the list, so that whoever holds the list finds it.
    return new ConfigurationHistory(session.engine(), session.configurationList(), sink, std::move(selectedMac),
                                    &session.configurationList());
}

ConfigurationHistory* ConfigurationHistory::of(ConfigurationListModel& list)
{
    return list.findChild<ConfigurationHistory*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly);
}

void noteConfigurationLoad(ConfigurationListModel& list, const std::string& file)
{
    if (ConfigurationHistory* history = ConfigurationHistory::of(list))
        history->noteLoad(file);
}

void ConfigurationHistory::noteLoad(const std::string& file)
{
    m_loadedFile = file;
}

void ConfigurationHistory::onRequestSent(Operation operation)
{
    // Rows are captured as each set request goes out, before the outcome is known;
    // captureMarkedRows gathers them across the set's requests.
    if (operation == Operation::Set) {
        captureMarkedRows();
    } else if (operation == Operation::Reboot) {
        // The MAC is taken at send time, so the reboot is recorded against the device it went to
        // even if the selection changes before it ends.
        m_rebootMac = m_selectedMac();
    }
}

void ConfigurationHistory::onEnded(Operation operation, OperationOutcome outcome)
{
    switch (operation) {
    case Operation::Get:
        if (outcome == OperationOutcome::Answered) {
            rememberShownValues();
            // Values shown after an answered get come from the device, so a pending load note no
            // longer applies.
            m_loadedFile.reset();
        }
        break;
    case Operation::Set:
        if (outcome == OperationOutcome::Answered)
            recordSet();
        // Whatever the outcome, the captured values, their device and the load note are dropped,
        // so the next set starts empty.
        m_sent.clear();
        m_setMac.clear();
        m_loadedFile.reset();
        break;
    case Operation::Reboot: {
        if (m_rebootMac.empty())
            break;
        // Outcomes other than Answered, TimedOut and Refused are written as "cancelled".
        const char* answer = outcome == OperationOutcome::Answered  ? "answered"
                             : outcome == OperationOutcome::TimedOut ? "no answer"
                             : outcome == OperationOutcome::Refused  ? "refused"
                                                                     : "cancelled";
        m_sink.record(m_rebootMac, history_kind::kReboot, std::string("Reboot requested: ") + answer,
                      compactJson({{"requested", true}, {"answer", QString::fromLatin1(answer)}}));
        m_rebootMac.clear();
        break;
    }
    default: break;
    }
}

void ConfigurationHistory::rememberShownValues()
{
    const std::string mac = m_selectedMac();
    // Switching device drops the old baseline, so one device's values are never taken as another's
    // old values.
    if (mac != m_baselineMac) {
        m_baseline.clear();
        m_baselineMac = mac;
    }
    // Rows without an identifier are skipped, and identifiers missing from this read keep their
    // earlier value for the same device.
    for (int row = 0; row < m_list.displayRowCount(); ++row) {
        const std::string identifier = m_list.identifier(row);
        if (!identifier.empty())
            m_baseline[identifier] = m_list.value(row).toStdString();
    }
}

void ConfigurationHistory::captureMarkedRows()
{
    const std::string mac = m_selectedMac();
    // Rows captured for another device are dropped; for the same device, the parts of one set
    // accumulate.
    if (mac != m_setMac) {
        m_sent.clear();
        m_setMac = mac;
    }
    for (int row = 0; row < m_list.displayRowCount(); ++row) {
        if (!m_list.isModified(row))
            continue;
        SentValue sent;
        sent.identifier = m_list.identifier(row);
        if (sent.identifier.empty())
            continue;
        sent.className = m_list.data(m_list.index(row, ConfigurationListModel::ColClass)).toString().toStdString();
        sent.parameter =
            m_list.data(m_list.index(row, ConfigurationListModel::ColParameter)).toString().toStdString();
        sent.value = m_list.value(row).toStdString();
        // A row sent again replaces its earlier entry in place, keeping one entry per identifier
        // in first-sent order.
        const auto same = std::find_if(m_sent.begin(), m_sent.end(),
                                       [&](const SentValue& v) { return v.identifier == sent.identifier; });
        if (same == m_sent.end())
            m_sent.push_back(std::move(sent));
        else
            *same = std::move(sent);
    }
}

void ConfigurationHistory::recordSet()
{
    if (m_setMac.empty() || m_sent.empty())
        return;
    // Old values come from the baseline only when it belongs to the device that was set; otherwise
    // "old" is null and the summary shows "?".
    const bool sameDevice = m_setMac == m_baselineMac;
    QJsonArray changes;
    bool credentialsChanged = false;
    std::string firstChange;
    for (const SentValue& sent : m_sent) {
        if (isCredentialIdentifier(sent.identifier)) {
            credentialsChanged = true;
            continue;
        }
        const auto before = sameDevice ? m_baseline.find(sent.identifier) : m_baseline.end();
        QJsonObject change{{"id", text(sent.identifier)},
                           {"class", text(sent.className)},
                           {"parameter", text(sent.parameter)},
                           {"new", text(sent.value)}};
        change.insert("old", before != m_baseline.end() ? QJsonValue(text(before->second)) : QJsonValue());
        // Only the first non-credential change is spelled out, e.g. "Speed: 100 -> 1000", and it
        // is used when it is the only change.
        if (firstChange.empty())
            firstChange = sent.parameter + ": " + (before != m_baseline.end() ? before->second : std::string("?")) +
                          " -> " + sent.value;
        changes.append(change);
    }
    // Folding the accepted values into the baseline makes the next set on this device show them as
    // its old values.
    if (sameDevice)
        for (const SentValue& sent : m_sent)
            if (!isCredentialIdentifier(sent.identifier))
                m_baseline[sent.identifier] = sent.value;

    std::string summary;
    // One change gives its own line, three give "3 parameters changed", credentials alone give
    // "Credentials changed", and both give "...; credentials changed".
    if (changes.size() == 1)
        summary = firstChange;
    else if (!changes.isEmpty())
        summary = std::to_string(changes.size()) + " parameters changed";
    if (credentialsChanged)
        summary += summary.empty() ? "Credentials changed" : "; credentials changed";
    QJsonObject details{{"changes", changes}, {"credentialsChanged", credentialsChanged}};
    std::string_view kind = history_kind::kSet;
    if (m_loadedFile) {
        kind = history_kind::kLoad;
        details.insert("file", text(*m_loadedFile));
        summary = (m_loadedFile->empty() ? std::string("Loaded a saved configuration") : "Loaded " + *m_loadedFile) +
                  ": " + summary;
    }
    m_sink.record(m_setMac, kind, summary, compactJson(details));
}

ConfigurationHistory* attachConfigurationHistory(ManagementSession& session, const DeviceTable& devices,
                                                 const WorkingDirectory& directory)
{
    HistorySink& sink = HistoryRecorder::forDirectory(QString::fromStdString(directory.path()));
    // The lambda keeps a reference to devices, so the table must outlive the history; with no
    // selection it yields an empty MAC, for which no set or reboot is recorded.
    return ConfigurationHistory::attach(session, sink, [&devices] {
        const DeviceRow* device = devices.selectedDevice();
        return device ? historyMac(device->field(ColMac)) : std::string();
    });
}

}  // namespace quenda
