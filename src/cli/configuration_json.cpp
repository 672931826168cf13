/*
 * Turns configuration rows, value differences and any Qt table model into JSON arrays of objects,
 * and writes such an array to a stream. Each value is stored as a JSON string, converted from
 * std::string or from the model's data, and each array keeps the order of its input.
 */
#include "cli/configuration_json.h"

#include <QAbstractItemModel>
#include <QJsonDocument>
#include <QJsonObject>

#include <ostream>

#include "cli/managed_device.h"

namespace quenda {

namespace {

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

QJsonArray configurationRowsJson(const std::vector<ConfigurationLine>& lines)
{
    QJsonArray rows;
    for (const ConfigurationLine& line : lines)
        rows.append(QJsonObject{{"identifier", fromStd(line.identifier)},
                                {"class", fromStd(line.className)},
                                {"parameter", fromStd(line.parameter)},
                                {"value", fromStd(line.value)}});
    return rows;
}

QJsonArray differencesJson(const std::vector<ValueDifference>& differences)
{
    QJsonArray rows;
    for (const ValueDifference& difference : differences)
        rows.append(QJsonObject{{"identifier", fromStd(difference.identifier)},
                                {"parameter", fromStd(difference.parameter)},
                                {"left", fromStd(difference.left)},
                                {"right", fromStd(difference.right)}});
    return rows;
}

// The captions are read once from the horizontal header and become the object keys. When two
// columns share a caption, insert replaces the earlier value, so only the rightmost column's value
// is kept.
QJsonArray tableRowsJson(const QAbstractItemModel& table)
{
    QStringList captions;
    for (int column = 0; column < table.columnCount(); ++column)
        captions << table.headerData(column, Qt::Horizontal).toString();
    QJsonArray rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        QJsonObject object;
        for (int column = 0; column < captions.size(); ++column)
            object.insert(captions[column], table.data(table.index(row, column)).toString());
        rows.append(object);
    }
    return rows;
}

void writeJson(std::ostream& out, const QJsonArray& document)
{
    // The output is flushed right away, so the document is complete on the stream before the
    // command returns.
    out << QJsonDocument(document).toJson(QJsonDocument::Indented).toStdString();
    out.flush();
}

}  // namespace quenda
