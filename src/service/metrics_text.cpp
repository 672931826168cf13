/*
 * Assembles Prometheus exposition text in one growing string. family appends a family's HELP and
 * TYPE lines, and each sample then appends one line of name, optional braced labels and value. The
 * caller must call family before that family's samples; nothing here checks order or duplicates.
 */
#include "service/metrics_text.h"

#include <charconv>
#include <cmath>

namespace quenda {

std::string escapeLabelValue(std::string_view value)
{
    std::string escaped;
    escaped.reserve(value.size());
    for (const char c : value) {
        // Escaping the quote keeps a label value from closing its quotes early. Every other byte,
        // including UTF-8, passes unchanged.
        switch (c) {
        case '\\': escaped += "\\\\"; break;
        case '"': escaped += "\\\""; break;
        case '\n': escaped += "\\n"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string escapeHelp(std::string_view help)
{
    std::string escaped;
    // Double quotes stay as they are, because HELP text is not quoted.
    for (const char c : help) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else
            escaped += c;
    }
    return escaped;
}

std::string formatMetricValue(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "+Inf" : "-Inf";
    char buffer[64];
    // to_chars without a format gives the shortest text that reads back as the same double. For
    // example, 3.0 becomes "3" and 0.1 becomes "0.1".
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::string("NaN");
}

void MetricsText::family(std::string_view name, MetricType type, std::string_view help)
{
    m_text.append("# HELP ").append(name).append(" ").append(escapeHelp(help)).append("\n");
    m_text.append("# TYPE ").append(name).append(type == MetricType::Counter ? " counter\n" : " gauge\n");
}

void MetricsText::sample(std::string_view name, std::span<const MetricLabel> labels, double value)
{
    m_text.append(name);
    if (!labels.empty()) {
        m_text += '{';
        bool first = true;
        for (const MetricLabel& label : labels) {
            if (!first)
                m_text += ',';
            first = false;
            m_text.append(label.name).append("=\"").append(escapeLabelValue(label.value)).append("\"");
        }
        m_text += '}';
    }
    m_text.append(" ").append(formatMetricValue(value)).append("\n");
}

}  // namespace quenda
