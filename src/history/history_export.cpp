/*
 * Turns stored events into the forms that readers hand out: JSON objects and documents, CSV, a
 * tab-separated line and change lines. It also parses the time texts that users type. Every form
 * writes the time as ISO 8601 UTC with milliseconds.
 */
#include "history/history_export.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include "inventory/device_export.h"

namespace quenda {
namespace {

QString isoTime(std::int64_t timeMs)
{
    return QDateTime::fromMSecsSinceEpoch(timeMs, Qt::UTC).toString(Qt::ISODateWithMs);
}

QJsonObject detailsObject(const HistoryEvent& event)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(event.details));
    // Details that are not valid JSON, or are JSON but not an object, become an empty object, so
    // one bad row never breaks a whole export.
    return document.isObject() ? document.object() : QJsonObject();
}

}  // namespace

QJsonObject historyEventJson(const HistoryEvent& event)
{
    return QJsonObject{{"id", qint64(event.id)},
                       {"time", isoTime(event.timeMs)},
                       {"mac", QString::fromStdString(event.mac)},
                       {"kind", QString::fromStdString(event.kind)},
                       {"summary", QString::fromStdString(event.summary)},
                       {"user", QString::fromStdString(event.user)},
                       {"details", detailsObject(event)}};
}

QByteArray historyJsonDocument(std::span<const HistoryEvent> events)
{
    QJsonArray array;
    for (const HistoryEvent& event : events)
        array.append(historyEventJson(event));
    return QJsonDocument(QJsonObject{{"events", array}}).toJson(QJsonDocument::Indented);
}

std::string historyCsv(std::span<const HistoryEvent> events)
{
    // The details column holds the stored JSON text as it is, without parsing it again; each field
    // goes through csvField.
    std::string csv = "time,mac,kind,user,summary,details\r\n";
    for (const HistoryEvent& event : events) {
        csv += csvField(isoTime(event.timeMs).toStdString()) + ',' + csvField(event.mac) + ',' +
               csvField(event.kind) + ',' + csvField(event.user) + ',' + csvField(event.summary) + ',' +
               csvField(event.details) + "\r\n";
    }
    return csv;
}

std::string historyLine(const HistoryEvent& event)
{
    return isoTime(event.timeMs).toStdString() + '\t' + event.mac + '\t' + event.kind + '\t' + event.user + '\t' +
           event.summary;
}

std::string historyChangeLines(const HistoryEvent& event)
{
    std::string lines;
    for (const QJsonValue& value : detailsObject(event).value("changes").toArray()) {
        const QJsonObject change = value.toObject();
        // Only a null old value shows as "?". For example, {"parameter":"p","old":null,"new":"5"}
        // gives the line "p: ? -> 5".
        const QString before = change.value("old").isNull() ? QStringLiteral("?") : change.value("old").toString();
        lines += QStringLiteral("%1: %2 -> %3\n")
                     .arg(change.value("parameter").toString(), before, change.value("new").toString())
                     .toStdString();
    }
    return lines;
}

std::optional<std::int64_t> parseHistoryTime(std::string_view text)
{
    const QString string = QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed();
    if (string.isEmpty())
        return std::nullopt;
    const QDate date = QDate::fromString(string, Qt::ISODate);
    // Only a bare 10-character date is read as midnight UTC; longer texts go on to the
    // date-and-time parse.
    if (date.isValid() && string.size() == 10)
        return QDateTime(date, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    QDateTime time = QDateTime::fromString(string, Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    // A time with no zone or offset parses as local time. Switching its spec to UTC keeps its
    // fields, so "…T08:00" means 08:00 UTC, while a "Z" or an explicit offset is kept.
    if (time.timeSpec() == Qt::LocalTime)
        time.setTimeSpec(Qt::UTC);
    return time.toMSecsSinceEpoch();
}

}  // namespace quenda
