#pragma once

#include <QJsonArray>

#include <iosfwd>
#include <string>
#include <vector>

#include "config/configuration_comparison.h"

class QAbstractItemModel;

namespace quenda {

class ConfigurationListModel;

// One configuration line of get: the shown row's identifier (empty for the "Detail
// Configuration" row), class, parameter and value.
struct ConfigurationLine {
    std::string identifier;
    std::string className;
    std::string parameter;
    std::string value;
};

// The configuration lines of the rows the list shows, in list order.
std::vector<ConfigurationLine> configurationLinesOf(ConfigurationListModel& list);

// The `--json` documents of get, diff, monitor and locate (each an object with one named array of objects), and the
// arrays of the service's documents.

// Configuration rows: {"identifier", "class", "parameter", "value"}.
QJsonArray configurationRowsJson(const std::vector<ConfigurationLine>& lines);
// Rows that differ: {"identifier", "parameter", "left", "right"}.
QJsonArray differencesJson(const std::vector<ValueDifference>& differences);
// One object per row of a table, named by the column captions of its header.
QJsonArray tableRowsJson(const QAbstractItemModel& table);

// Writes {"NAME": rows}, indented, with a line break at the end: every document is an object of
// named arrays, the shape the service's API gives the same rows.
void writeJson(std::ostream& out, const QString& name, const QJsonArray& rows);

}  // namespace quenda
