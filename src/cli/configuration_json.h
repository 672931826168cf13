#pragma once

#include <QJsonArray>

#include <iosfwd>
#include <vector>

#include "config/configuration_comparison.h"

class QAbstractItemModel;

namespace quenda {

struct ConfigurationLine;

// The `--json` documents of get, diff, monitor and locate: each an array of objects.

// Configuration rows: {"identifier", "class", "parameter", "value"}.
QJsonArray configurationRowsJson(const std::vector<ConfigurationLine>& lines);
// Rows that differ: {"identifier", "parameter", "left", "right"}.
QJsonArray differencesJson(const std::vector<ValueDifference>& differences);
// One object per row of a table, named by the column captions of its header.
QJsonArray tableRowsJson(const QAbstractItemModel& table);

// Writes the document, indented, with a line break at the end.
void writeJson(std::ostream& out, const QJsonArray& document);

}  // namespace quenda
