/*
 * Answers the service's API documents. handle routes a path and method either to a read-only
 * document, built from the poller's last results, the event store or the locator, or to a write. A
 * write passes refuseWrite (writes enabled, bearer token, polled device), is logged and recorded
 * in m_writes, and is queued on the poller with runBetweenDevices. The 202 reply carries the
 * record, whose state later becomes running, then done or failed. A queued write selects its row,
 * sends a get, then a reboot or a set, and each step is followed by an IdleWait that reports how
 * the engine's operations ended.
 */
#include "service/service_api.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QTimer>

#include <map>
#include <memory>

#include "common/atomic_file.h"
#include "common/mac_text.h"
#include "common/working_directory.h"
#include "config/configuration_file.h"
#include "config/configuration_file_operations.h"
#include "history/configuration_history.h"
#include "history/history_export.h"
#include "history/history_reader.h"
#include "history/history_recorder.h"
#include "inventory/device_inventory.h"
#include "inventory/device_json.h"
#include "inventory/device_list.h"
#include "inventory/device_table.h"
#include "locator/locating_server.h"
#include "management/configuration_edit.h"
#include "management/configuration_json.h"
#include "service/fleet_poller.h"
#include "service/service_events.h"
#include "service/service_prompter.h"

namespace quenda {

namespace {

// Every document except /metrics lives under this prefix.
constexpr auto kApi = QLatin1StringView("/api/v1/");
// The same margin the poller uses: a wait gives up this long after the engine's own answer
// timeout.
constexpr int kWaitMarginMs = 2000;
// The most events one history document holds.
constexpr int kHistoryEventsServed = 10'000;

ApiReply jsonReply(const QJsonObject& document, int status = 200)
{
    // Each JSON body is compact and ends with a line feed.
    return {status, "application/json", QJsonDocument(document).toJson(QJsonDocument::Compact) + '\n'};
}

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

QJsonValue optionalNumber(const std::optional<double>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// The device as the command line's device documents give it, and what its last poll found.
QJsonObject deviceObject(const PolledDevice& device)
{
    // deviceJson gives the row's fields. up, pollDurationSeconds and lastSeen come from the
    // snapshot, the last two being null before they have a value.
    QJsonObject object = deviceJson(device.row);
    object.insert("up", device.snapshot.up);
    object.insert("pollDurationSeconds", optionalNumber(device.snapshot.pollSeconds));
    object.insert("lastSeen", optionalNumber(device.snapshot.lastSeen));
    return object;
}

QJsonArray monitorRows(const PolledDevice& device)
{
    QJsonArray rows;
    for (const auto& row : device.monitorRows) {
        QJsonObject object;
        // Captions and texts pair up only as far as the shorter runs; for example, 8 captions and
        // 6 texts give 6 keys.
        for (size_t column = 0; column < device.monitorColumns.size() && column < row.size(); ++column)
            object.insert(text(device.monitorColumns[column]), text(row[column]));
        rows.append(object);
    }
    return rows;
}

// Waits, without blocking, until the session's engine is idle after an operation it started,
// then hands over how each operation ended (or that the wait gave up).
class IdleWait final : public QObject {
public:
    using Outcomes = std::map<Operation, OperationOutcome>;

    static void start(ManagementSession& session, std::function<void(bool ended, Outcomes)> then)
    {
        // The wait deletes itself once it ends, so nothing keeps a pointer to it. It starts with
        // the set timeout until the first request sent re-arms it with that request's own timeout.
        auto* wait = new IdleWait(session, std::move(then));
        wait->arm(session.operations().timings().answerTimeout(Operation::Set));
    }

private:
    IdleWait(ManagementSession& session, std::function<void(bool, Outcomes)> then)
        : m_session(session), m_then(std::move(then))
    {
        RequestEngine& engine = session.engine();
        // A repeated operation keeps its latest outcome. Idleness is checked on a later event-loop
        // pass, because an operation may go on with follow-up requests after one of its ends.
        connect(&engine, &RequestEngine::operationEnded, this, [this](Operation operation, OperationOutcome outcome) {
            m_outcomes[operation] = outcome;
            QMetaObject::invokeMethod(this, [this] {
                if (m_session.engine().isIdle())
                    end(true);
            }, Qt::QueuedConnection);
        });
        // Each request sent pushes the deadline out again, so a multi-part exchange is not cut off
        // by the first timeout.
        connect(&engine, &RequestEngine::requestSent, this,
                [this](Operation operation) { arm(m_session.operations().timings().answerTimeout(operation)); });
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, [this] { end(false); });
    }

    void arm(int milliseconds) { m_deadline.start(milliseconds + kWaitMarginMs); }

    void end(bool ended)
    {
        // end runs once, whichever comes first: the engine going idle or the deadline.
        if (m_done)
            return;
        m_done = true;
        m_deadline.stop();
        // Disconnecting before m_then runs keeps the engine signals of operations started by
        // m_then from reaching this finished wait.
        disconnect(&m_session.engine(), nullptr, this, nullptr);
        m_then(ended, m_outcomes);
        deleteLater();
    }

    ManagementSession& m_session;
    std::function<void(bool, Outcomes)> m_then;
    Outcomes m_outcomes;
    QTimer m_deadline;
    bool m_done = false;
};

std::string outcomeText(const IdleWait::Outcomes& outcomes, Operation operation)
{
    const auto found = outcomes.find(operation);
    // An operation with no recorded end reads "not sent"; callers test the result against
    // "answered".
    if (found == outcomes.end())
        return "not sent";
    switch (found->second) {
    case OperationOutcome::Answered: return "answered";
    case OperationOutcome::Refused: return "refused";
    case OperationOutcome::TimedOut: return "time-out";
    case OperationOutcome::Cancelled: return "cancelled";
    case OperationOutcome::NotSent: return "not sent";
    }
    return "failed";
}

}  // namespace

ApiReply errorReply(int status, const QString& message)
{
    // Every error document has the same shape: an errors array of one object holding status and
    // message.
    return jsonReply(QJsonObject{{"errors", QJsonArray{QJsonObject{{"status", status}, {"message", message}}}}},
                     status);
}

ServiceApi::ServiceApi(Parts parts, bool allowWrites, std::string token)
    : m_parts(std::move(parts)), m_allowWrites(allowWrites), m_token(std::move(token))
{
}

ApiReply ServiceApi::handle(const ApiRequest& request)
{
    const QString& path = request.path;
    const bool get = request.method == "GET" || request.method == "HEAD";
    const auto onlyGet = [&](auto&& reply) -> ApiReply {
        // Any other method on a read-only document gets 405, with the method and path named.
        return get ? reply() : errorReply(405, "method " + QString::fromLatin1(request.method) + " not allowed on " + path);
    };
    if (path == "/metrics")
        return onlyGet([&] { return metrics(); });
    if (!path.startsWith(kApi))
        return errorReply(404, "no such document: " + path);
    // Splitting keeps empty parts, so "/api/v1/devices/" gives ["devices", ""] and falls through
    // to 404.
    const QStringList parts = path.mid(kApi.size()).split('/');
    if (parts == QStringList{"devices"})
        return onlyGet([&] { return devices(); });
    if (parts == QStringList{"traps"})
        return onlyGet([&] { return traps(); });
    if (parts == QStringList{"locations"})
        return onlyGet([&] { return locations(); });
    if (parts == QStringList{"writes"})
        return onlyGet([&] { return writesDocument(); });
    // Device documents have exactly three parts: devices, a MAC, and the document name.
    if (parts.size() == 3 && parts[0] == "devices") {
        // The MAC address in either of its text forms, any letter case.
        const std::string mac = macForCredentials(QString(parts[1]).replace('-', ':').toStdString());
        // POST on configuration is a set; any other method reaches onlyGet below.
        if (parts[2] == "configuration" && request.method == "POST")
            return setRequest(request, mac);
        if (parts[2] == "configuration")
            return onlyGet([&] { return configuration(mac); });
        if (parts[2] == "monitor")
            return onlyGet([&] { return monitor(mac); });
        if (parts[2] == "history")
            return onlyGet([&] { return history(mac); });
        if (parts[2] == "load") {
            // Load and reboot accept only POST.
            if (request.method != "POST")
                return errorReply(405, "method " + QString::fromLatin1(request.method) + " not allowed on " + path);
            return loadRequest(request, mac);
        }
        if (parts[2] == "reboot") {
            if (request.method != "POST")
                return errorReply(405, "method " + QString::fromLatin1(request.method) + " not allowed on " + path);
            // A reboot record has no values and no file, so the log shows only "reboot".
            WriteRecord record;
            record.action = "reboot";
            return write(request, mac, std::move(record));
        }
    }
    return errorReply(404, "no such document: " + path);
}

ApiReply ServiceApi::metrics() const
{
    ServiceSnapshot snapshot;
    // Devices come in table order, from the last cycle.
    for (const PolledDevice* device : m_parts.poller.devices())
        snapshot.devices.push_back(device->snapshot);
    m_parts.events.fill(snapshot);
    snapshot.pollCycles = m_parts.poller.completedCycles();
    snapshot.lastCycleSeconds = m_parts.poller.lastCycleSeconds();
    snapshot.startTime = m_parts.startTime();
    return {200, "text/plain; version=0.0.4; charset=utf-8", QByteArray::fromStdString(metricsPage(snapshot))};
}

ApiReply ServiceApi::devices() const
{
    QJsonArray devices;
    for (const PolledDevice* device : m_parts.poller.devices())
        devices.append(deviceObject(*device));
    return jsonReply({{"devices", devices}});
}

ApiReply ServiceApi::configuration(const std::string& mac) const
{
    const PolledDevice* device = m_parts.poller.device(mac);
    if (!device)
        return errorReply(404, "no polled device " + text(mac));
    return jsonReply({{"devices", QJsonArray{deviceObject(*device)}},
                      {"configuration", configurationRowsJson(device->configuration)}});
}

ApiReply ServiceApi::history(const std::string& mac) const
{
    // The history of a device is there after it left the device table, so any MAC address is
    // answered; the newest events first.
    HistoryFilter filter;
    // Turned into the form the history is keyed by, which need not be the poller's key form.
    filter.mac = historyMac(mac);
    filter.limit = kHistoryEventsServed;
    QString error;
    const auto events =
        readHistory(QString::fromStdString(m_parts.poller.workingDirectory().path()), filter, &error);
    // A history that cannot be read gives 503, not an empty list.
    if (!events)
        return errorReply(503, "the history cannot be read: " + error);
    QJsonArray array;
    for (const HistoryEvent& event : *events)
        array.append(historyEventJson(event));
    return jsonReply({{"events", array}});
}

ApiReply ServiceApi::monitor(const std::string& mac) const
{
    const PolledDevice* device = m_parts.poller.device(mac);
    if (!device)
        return errorReply(404, "no polled device " + text(mac));
    return jsonReply({{"devices", QJsonArray{deviceObject(*device)}}, {"ports", monitorRows(*device)}});
}

ApiReply ServiceApi::traps() const
{
    QJsonArray traps;
    for (const ReceivedTrap& trap : m_parts.events.recentTraps()) {
        QJsonArray lines;
        for (const std::string& line : trap.lines)
            lines.append(text(line));
        traps.append(QJsonObject{
            {"time", trap.time}, {"sender", text(trap.sender)}, {"type", text(trap.type)}, {"lines", lines}});
    }
    return jsonReply({{"traps", traps}});
}

ApiReply ServiceApi::locations() const
{
    // Without a locator the list is empty rather than an error.
    return jsonReply({{"locations", m_parts.locator ? tableRowsJson(m_parts.locator->table()) : QJsonArray()}});
}

ApiReply ServiceApi::writesDocument() const
{
    QJsonArray writes;
    // Ids are positions plus one, so the list is in the order the writes were requested.
    for (const WriteRecord& write : m_writes)
        writes.append(QJsonObject{{"id", write.id},
                                  {"device", text(write.device)},
                                  {"action", text(write.action)},
                                  {"caller", text(write.caller)},
                                  {"state", text(write.state)},
                                  {"result", text(write.result)}});
    return jsonReply({{"writes", writes}});
}

bool ServiceApi::authorised(const QByteArray& authorization) const
{
    const QByteArray expected = "Bearer " + QByteArray::fromStdString(m_token);
    // An empty token refuses every request, so enabling writes also needs a token. Only a length
    // mismatch returns early.
    if (m_token.empty() || authorization.size() != expected.size())
        return false;
    // Compared in full whatever differs, so the time taken tells nothing of the token.
    unsigned char difference = 0;
    // Each differing byte sets bits in difference; for example, 'A' (0x41) against 'B' (0x42) adds
    // 0x03, so any mismatch leaves it non-zero.
    for (qsizetype i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(authorization[i] ^ expected[i]);
    return difference == 0;
}

ApiReply ServiceApi::setRequest(const ApiRequest& request, const std::string& mac)
{
    // The checks run before the body is parsed, so a refused caller gets 403 or 401 whatever the
    // body holds.
    if (auto refusal = refuseWrite(request, mac, "set"))
        return *refusal;
    // {"values": [{"identifier": ID, "value": TEXT}, ...], "reboot": false}
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return errorReply(400, "the body is not a JSON object: " + error.errorString());
    const QJsonObject object = document.object();
    const QJsonValue values = object.value("values");
    const QJsonValue reboot = object.value("reboot");
    // reboot may be absent or a boolean; for example, "reboot": "yes" is refused.
    if (!values.isArray() || values.toArray().isEmpty() || !(reboot.isUndefined() || reboot.isBool()))
        return errorReply(400, "the body needs \"values\": a non-empty array, and \"reboot\" is true or false");
    WriteRecord record;
    record.action = "set";
    // An absent reboot reads as false.
    record.reboot = reboot.toBool(false);
    for (const QJsonValue& entry : values.toArray()) {
        const QJsonValue identifier = entry.toObject().value("identifier");
        const QJsonValue value = entry.toObject().value("value");
        // One bad entry refuses the whole request before anything is recorded.
        if (!identifier.isString() || !value.isString())
            return errorReply(400, "each of \"values\" needs \"identifier\" and \"value\" as texts");
        // Pairs keep the order of the body; the log and afterGet follow this order.
        record.values.emplace_back(identifier.toString().toStdString(), value.toString().toStdString());
    }
    return write(request, mac, std::move(record));
}

ApiReply ServiceApi::loadRequest(const ApiRequest& request, const std::string& mac)
{
    if (auto refusal = refuseWrite(request, mac, "load"))
        return *refusal;
    // {"file": "NAME.CNF", "reboot": false}: a saved configuration of the working folder.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return errorReply(400, "the body is not a JSON object: " + error.errorString());
    const QJsonValue file = document.object().value("file");
    const QJsonValue reboot = document.object().value("reboot");
    // A file that is not a string gives an empty name, which plainName refuses.
    const QString name = file.toString();
    // Only a file of the working folder itself: no folder part, nothing hidden.
    const bool plainName = !name.isEmpty() && !name.contains('/') && !name.startsWith('.') &&
                           name.endsWith(QString::fromLatin1(kConfigurationExtension.data(),
                                                             static_cast<qsizetype>(kConfigurationExtension.size())),
                                         Qt::CaseInsensitive);
    // For example, "base.cnf" passes because the extension is matched in any case, while
    // "sub/x.CNF" and ".x.CNF" are refused.
    if (!file.isString() || !plainName || !(reboot.isUndefined() || reboot.isBool()))
        return errorReply(400, "the body needs \"file\": the name of a .CNF file of the working folder, and "
                               "\"reboot\" is true or false");
    WriteRecord record;
    record.action = "load";
    record.file = name.toStdString();
    record.reboot = reboot.toBool(false);
    return write(request, mac, std::move(record));
}

std::optional<ApiReply> ServiceApi::refuseWrite(const ApiRequest& request, const std::string& key,
                                                const std::string& action) const
{
    const std::string caller = request.remote.toString().toStdString();
    const PolledDevice* device = m_parts.poller.device(key);
    // Log lines use the table's MAC text when the device is polled, and the key as given
    // otherwise.
    const std::string mac = device ? device->snapshot.mac : key;
    // Writes disabled is checked first, then the token, then the device, so a missing device is
    // reported only to an authorised caller.
    if (!m_allowWrites) {
        m_parts.log("refused " + action + " of " + mac + " from " + caller + ": writes are not enabled");
        return errorReply(403, "writes are not enabled (--allow-writes)");
    }
    if (!authorised(request.authorization)) {
        m_parts.log("refused " + action + " of " + mac + " from " + caller + ": bad or missing token");
        return errorReply(401, "a valid bearer token is needed");
    }
    if (!device)
        return errorReply(404, "no polled device " + text(mac));
    return std::nullopt;
}

ApiReply ServiceApi::write(const ApiRequest& request, const std::string& key, WriteRecord record)
{
    // Every write action, reboot included, passes these checks before it is recorded.
    if (auto refusal = refuseWrite(request, key, record.action))
        return *refusal;
    const std::string caller = request.remote.toString().toStdString();
    // Logged and reported with the MAC address as the device table has it.
    const std::string mac = m_parts.poller.device(key)->snapshot.mac;
    const std::string& action = record.action;
    // refuseWrite found the device above, so it is present; the first write's id is 1.
    record.id = static_cast<int>(m_writes.size()) + 1;
    record.device = mac;
    record.caller = caller;
    std::string what = action;
    if (!record.file.empty())
        what += " " + record.file;
    for (const auto& [identifier, value] : record.values)
        what += " " + identifier + "=" + value;
    if (record.reboot)
        what += " and reboot";
    m_parts.log("write " + std::to_string(record.id) + ": " + what + " of " + mac + " from " + caller);
    m_writes.push_back(std::move(record));
    const size_t index = m_writes.size() - 1;
    // The job keeps an index rather than a reference, because later writes may grow m_writes and
    // move its records.
    m_parts.poller.runBetweenDevices([this, index](std::function<void()> done) { runWrite(index, std::move(done)); });
    // If the poller was idle, the job has already started, so the record returned may already read
    // "running".
    QJsonObject document = QJsonDocument::fromJson(writesDocument().body).object();
    return jsonReply({{"writes", QJsonArray{document["writes"].toArray().at(static_cast<qsizetype>(index))}}}, 202);
}

void ServiceApi::runWrite(size_t index, std::function<void()> done)
{
    ManagementSession& session = m_parts.poller.session();
    DeviceInventory& inventory = m_parts.poller.inventory();
    // Every path of the write ends in finish, which resets the prompter's confirmation and hands
    // the session back to the poller through done.
    const auto finish = [this, index, done](bool ok, const std::string& result) {
        WriteRecord& record = m_writes[index];
        record.state = ok ? "done" : "failed";
        record.result = result;
        m_parts.prompter.setWriteConfirmed(false);
        m_parts.log("write " + std::to_string(record.id) + " " + record.state + ": " + result);
        done();
    };
    m_writes[index].state = "running";
    const DeviceTable& table = inventory.devices();
    int row = -1;
    // The first row whose normalised MAC matches is used.
    for (int candidate = 0; candidate < table.count() && row < 0; ++candidate)
        if (macForCredentials(table.field(candidate, ColMac)) == macForCredentials(m_writes[index].device))
            row = candidate;
    // A device that left the table since the request fails without anything being sent.
    if (row < 0)
        return finish(false, "not in the device table");
    inventory.deviceList().select(row);
    // The row is selected first, because the get acts on the selected row; no get is sent without
    // stored credentials.
    if (table.field(row, ColStatus) != kStatusCorrectId)
        return finish(false, "no stored credentials");
    // The device is read first, as a reboot from the window follows a get.
    if (session.requestOperation(Operation::Get, 0) == 0)
        return finish(false, "the get was not sent");
    // A get that does not end with the get-success status fails the write, with the get's outcome
    // in the result, for example "get time-out".
    IdleWait::start(session, [this, index, &inventory, finish](bool ended, IdleWait::Outcomes outcomes) {
        const DeviceRow* device = inventory.devices().selectedDevice();
        if (!ended || !device || device->field(ColStatus) != kStatusGetSuccess)
            return finish(false, "get " + outcomeText(outcomes, Operation::Get));
        afterGet(index, finish);
    });
}

void ServiceApi::afterGet(size_t index, const std::function<void(bool, const std::string&)>& finish)
{
    ManagementSession& session = m_parts.poller.session();
    const WriteRecord& record = m_writes[index];
    if (record.action == "reboot") {
        // The prompter is told the write is confirmed before the reboot is requested, and finish
        // resets it afterwards.
        m_parts.prompter.setWriteConfirmed(true);
        if (session.requestOperation(Operation::Reboot) == 0)
            return finish(false, "the reboot was not sent");
        IdleWait::start(session, [finish](bool, IdleWait::Outcomes outcomes) {
            const std::string result = outcomeText(outcomes, Operation::Reboot);
            // Only an answered reboot counts as done; the result reads, for example, "reboot
            // time-out".
            finish(result == "answered", "reboot " + result);
        });
        return;
    }
    // Marks left by an earlier device or write are not this write's changes.
    session.configurationList().clearAllModifiedMarks();
    if (record.action == "load") {
        if (const std::string problem = markSavedValues(record); !problem.empty()) {
            // Marks from a partial load are cleared before failing, so they are not taken as
            // changes later.
            session.configurationList().clearAllModifiedMarks();
            return finish(false, problem);
        }
    }
    for (const auto& [identifier, value] : record.values)
        if (const std::string problem = markNewValue(session, identifier, value); !problem.empty()) {
            session.configurationList().clearAllModifiedMarks();
            return finish(false, problem);
        }
    // A load whose saved values all equal the device's marks nothing, sends no set and succeeds.
    if (record.action == "load" && !anyRowModified(session.configurationList()))
        return finish(true, "the device already holds the saved values; nothing sent");
    // The reboot choice goes to the prompter along with the confirmation.
    m_parts.prompter.setWriteConfirmed(true, record.reboot);
    const bool reboot = record.reboot;
    if (session.requestOperation(Operation::Set) == 0)
        return finish(false, "the set was not sent");
    IdleWait::start(session, [this, &session, finish, reboot](bool, IdleWait::Outcomes outcomes) {
        const std::string set = outcomeText(outcomes, Operation::Set);
        // Written means the set answered, no part of it went unanswered, and no row is still
        // marked modified.
        const bool written = set == "answered" && !session.operations().setUnanswered() &&
                             !anyRowModified(session.configurationList());
        session.configurationList().clearAllModifiedMarks();
        // An answered set that left rows modified reads "set not taken"; otherwise the set's
        // outcome is shown, for example "set time-out".
        if (!reboot || !written)
            return finish(written, written ? "set answered" : "set " + (set == "answered" ? "not taken" : set));
        // The reboot's outcome is read from the same wait as the set, so a reboot not seen within
        // it reads "not sent" and fails the write.
        const std::string rebooted = outcomeText(outcomes, Operation::Reboot);
        finish(rebooted == "answered", "set answered, reboot " + rebooted);
    });
}

std::string ServiceApi::markSavedValues(const WriteRecord& record)
{
    const std::string path = m_parts.poller.workingDirectory().filePath(record.file);
    const FileRead read = readUserFile(path);
    // A missing file reads "no such file"; any other failure gives the read's own reason.
    if (read.status != FileReadStatus::Read)
        return record.file + ": " +
               (read.status == FileReadStatus::Missing ? std::string("no such file") : read.reason());
    ManagementSession& session = m_parts.poller.session();
    // The same rules as Load in the window and quenda load: the model check and the pairing
    // of each saved value with its own parameter; what they refuse is told through the prompter.
    ConfigurationFileOperations files(session.configurationList(), m_parts.prompter);
    if (!files.applySavedText(m_parts.poller.inventory().devices().selectedDevice(), read.content,
                              LoadScope::WholeFile))
        return record.file + " does not match the device (see the log)";
    // The load is noted on the configuration list only after the saved text has applied.
    noteConfigurationLoad(session.configurationList(), record.file);
    return {};
}

}  // namespace quenda
