#pragma once

#include <string>
#include <vector>

#include "config/configuration_list.h"
#include "config/parameter_model.h"

namespace quenda::test {

// The configuration list as the request builders see it: the rows of the model, shown from
// a first model row on, with value texts a test sets.
class FakeConfigurationList final : public ConfigurationList {
public:
    explicit FakeConfigurationList(const ParameterModel& model) : m_model(model) {}

    void clearRows() override { m_modelRows.clear(); m_values.clear(); ++m_clears; }
    void showLoadedRows() override { showFrom(0, m_model.rowCount()); }
    void appendDetailRow() override { m_modelRows.push_back(-1); m_values.emplace_back(); }
    int displayRowCount() const override { return static_cast<int>(m_modelRows.size()); }
    int modelRowForDisplayRow(int displayRow) const override;
    std::string valueText(int displayRow) const override;

    void showFrom(int firstModelRow, int count);
    void setValue(int displayRow, std::string text) { m_values.at(static_cast<size_t>(displayRow)) = std::move(text); }
    int detailRows() const;
    int clears() const { return m_clears; }

private:
    const ParameterModel& m_model;
    std::vector<int> m_modelRows;
    std::vector<std::string> m_values;
    int m_clears = 0;
};

}  // namespace quenda::test
