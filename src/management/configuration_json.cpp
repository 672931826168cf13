/*
 * Turns the configuration list, value differences and any item model into JSON arrays of flat
 * objects, and writes one array under a name as indented JSON. configurationLinesOf takes the rows
 * as the list displays them; those lines feed the JSON export and the parameter lookup of the
 * address assignment.
 */
#include "management/configuration_json.h"

#include <QAbstractItemModel>
#include <QJsonDocument>
#include <QJsonObject>

#include <ostream>

#include "config/configuration_list_model.h"

namespace quenda {

namespace {

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

std::vector<ConfigurationLine> configurationLinesOf(ConfigurationListModel& list)
{
    std::vector<ConfigurationLine> lines;
    lines.reserve(static_cast<size_t>(list.displayRowCount()));
    for (int row = 0; row < list.displayRowCount(); ++row)
        lines.push_back({list.isDetailRow(row) ? std::string() : list.identifier(row),
                         list.data(list.index(row, ConfigurationListModel::ColClass)).toString().toStdString(),
                         list.data(list.index(row, ConfigurationListModel::ColParameter)).toString().toStdString(),
                         list.value(row).toStdString()});
    return lines;
}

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

void writeJson(std::ostream& out, const QString& name, const QJsonArray& rows)
{
    // The document is a single object holding the array under the given name; flushing pushes it
    // to the stream's target before returning.
    out << QJsonDocument(QJsonObject{{name, rows}}).toJson(QJsonDocument::Indented).toStdString();
    out.flush();
}

}  // namespace quenda
