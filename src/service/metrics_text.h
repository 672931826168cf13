#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quenda {

struct MetricLabel {
    std::string_view name;
    std::string_view value;
};

enum class MetricType { Counter, Gauge };

// Text in the Prometheus exposition format (version 0.0.4): each family once with its HELP
// and TYPE lines, then its samples. Label values are escaped; names are the caller's constants.
class MetricsText final {
public:
    void family(std::string_view name, MetricType type, std::string_view help);
    void sample(std::string_view name, std::span<const MetricLabel> labels, double value);
    void sample(std::string_view name, double value) { sample(name, {}, value); }

    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

// A label value with backslash, double quote and line feed escaped.
std::string escapeLabelValue(std::string_view value);
// HELP text with backslash and line feed escaped.
std::string escapeHelp(std::string_view help);
// A sample value: integers without a fraction, NaN and infinities by their exposition names.
std::string formatMetricValue(double value);

}  // namespace quenda
