/*
 * Test double of the configuration list. Two parallel vectors give each display row its model row
 * (-1 for a detail row) and its value text, and the two vectors always change together.
 */
#include "fake_configuration_list.h"

#include <algorithm>

namespace quenda::test {

int FakeConfigurationList::modelRowForDisplayRow(int displayRow) const
{
    return displayRow >= 0 && displayRow < displayRowCount() ? m_modelRows[static_cast<size_t>(displayRow)] : -1;
}

std::string FakeConfigurationList::valueText(int displayRow) const
{
    return displayRow >= 0 && displayRow < displayRowCount() ? m_values[static_cast<size_t>(displayRow)] : "";
}

void FakeConfigurationList::showFrom(int firstModelRow, int count)
{
    m_modelRows.clear();
    m_values.clear();
    // Stops at the first row the model lacks, so showFrom(5, 10) on a six-row model shows only row
    // 5.
    for (int row = firstModelRow; row < firstModelRow + count && m_model.hasRow(row); ++row) {
        m_modelRows.push_back(row);
        m_values.emplace_back();
    }
}

int FakeConfigurationList::detailRows() const
{
    return static_cast<int>(std::count(m_modelRows.begin(), m_modelRows.end(), -1));
}

}  // namespace quenda::test
