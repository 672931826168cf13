/*
 * Builds a product's parameter table from a parsed definition file. Each row gets its id parsed
 * into bytes, an offset in one contiguous value block and a class instance, and its id goes into a
 * map for exact lookup. The lookups search this table by exact id, by table-id prefix, and by
 * label and instance, and they count the serial port rows.
 */
#include "devsim/parameter_table.h"

#include <algorithm>
#include <charconv>

namespace quenda::devsim {

namespace {

std::optional<std::vector<uint8_t>> parseId(std::string_view text)
{
    std::vector<uint8_t> id;
    while (true) {
        const size_t dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        unsigned value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // Each dot-separated part must be a whole decimal number from 0 to 255: "2.1.3" gives {2,
        // 1, 3}, while "2..3", "2.", "2.x" and "2.300" give nullopt.
        if (part.empty() || error != std::errc{} || end != part.data() + part.size() || value > 255)
            return std::nullopt;
        id.push_back(static_cast<uint8_t>(value));
        if (dot == std::string_view::npos)
            break;
        text.remove_prefix(dot + 1);
    }
    if (id.size() > 255)
        return std::nullopt;
    return id;
}

// The instance number the loader wrote in place of "[inst]": the first number of the class path.
int instanceOf(const std::string& classPath)
{
    // The first run of digits counts, so "Port 3/Settings" gives 3. A path with no digit, or a
    // number too large for int, leaves 1.
    const auto digit = std::find_if(classPath.begin(), classPath.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digit == classPath.end())
        return 1;
    int value = 1;
    std::from_chars(&*digit, classPath.data() + classPath.size(), value);
    return value;
}

}  // namespace

std::optional<ParameterTable> ParameterTable::fromDefinition(const DefinitionFile& file, std::string productName,
                                                             std::string& problem)
{
    if (file.error) {
        problem = *file.error;
        return std::nullopt;
    }
    ParameterTable table;
    table.m_productName = std::move(productName);
    for (const ParameterRow& row : file.rows) {
        const ParameterRecord& record = row.record;
        const auto id = parseId(record.identifier);
        if (!id) {
            problem = "the id \"" + record.identifier + "\" is not dotted numbers from 0 to 255";
            return std::nullopt;
        }
        if (record.size < 0 || static_cast<size_t>(record.size) > kMaxValueSize) {
            problem = "the size of " + record.identifier + " is outside 0..1024";
            return std::nullopt;
        }
        // Offsets add up in definition order: sizes 4 then 16 give offsets 0 and 4 and a total of
        // 20 value bytes.
        TableRow tableRow{*id, row, table.m_valueBytes, static_cast<size_t>(record.size), instanceOf(record.classPath)};
        table.m_valueBytes += tableRow.size;
        // With a duplicate id, emplace keeps the first row's index, so find returns the earlier
        // row while both stay in rows().
        table.m_byId.emplace(*id, table.m_rows.size());
        table.m_rows.push_back(std::move(tableRow));
    }
    return table;
}

std::optional<size_t> ParameterTable::find(std::span<const uint8_t> id) const
{
    const auto found = m_byId.find(std::vector<uint8_t>(id.begin(), id.end()));
    if (found == m_byId.end())
        return std::nullopt;
    return found->second;
}

std::vector<size_t> ParameterTable::tableRows(std::span<const uint8_t> id) const
{
    std::vector<size_t> rows;
    // The last component is dropped, and each row whose id is longer than the rest and starts with
    // it is taken. So 3.0 yields 3.1 and 3.2.5 but not 3, and an empty id yields every row.
    const auto prefix = id.first(id.empty() ? 0 : id.size() - 1);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const std::vector<uint8_t>& rowId = m_rows[i].id;
        if (rowId.size() > prefix.size() && std::equal(prefix.begin(), prefix.end(), rowId.begin()))
            rows.push_back(i);
    }
    return rows;
}

std::optional<size_t> ParameterTable::findByLabel(std::string_view label, int instance) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].definition.record.label == label && (instance == 0 || m_rows[i].instance == instance))
            return i;
    return std::nullopt;
}

int ParameterTable::portCount() const
{
    return static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(), [](const TableRow& row) {
        return row.definition.record.label == "Host Mode";
    }));
}

std::string ParameterTable::idText(std::span<const uint8_t> id)
{
    std::string text;
    for (size_t i = 0; i < id.size(); ++i)
        text += (i ? "." : "") + std::to_string(id[i]);
    return text;
}

}  // namespace quenda::devsim
