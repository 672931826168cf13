/*
 * Shows a fleet run's results as a read-only two-column table, one row per device in the given
 * order, with a count above it of the devices whose result is Written. The caller's resultText
 * turns each result into words, so the same dialog serves Load and Reboot.
 */
#include "management/gui/fleet_result_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quenda {

FleetResultDialog::FleetResultDialog(const QString& title, const Results& results,
                                     QString (*resultText)(DeviceWriteResult), QWidget* parent)
    : QDialog(parent), m_table(new QTableWidget(static_cast<int>(results.size()), 2, this))
{
    setObjectName("FleetResultDialog");
    setWindowTitle(title);
    // Only Written counts as done; 3 Written out of 5 reads "3 of 5 devices done."
    const auto done = std::count_if(results.begin(), results.end(),
                                    [](const auto& entry) { return entry.second == DeviceWriteResult::Written; });
    auto* summary = new QLabel(QString("%1 of %2 devices done.").arg(done).arg(results.size()), this);
    summary->setObjectName("FleetSummary");
    m_table->setObjectName("FleetResultTable");
    m_table->setHorizontalHeaderLabels({"Device", "Result"});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int row = 0; row < static_cast<int>(results.size()); ++row) {
        const auto& [device, result] = results[static_cast<size_t>(row)];
        m_table->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(device)));
        auto* outcome = new QTableWidgetItem(resultText(result));
        if (result != DeviceWriteResult::Written)
            // Red that reads on a light and on a dark list.
            outcome->setForeground(palette().color(QPalette::Base).lightness() < 128 ? QColor(255, 120, 120)
                                                                                    : QColor(180, 0, 0));
        m_table->setItem(row, 1, outcome);
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // The device column is kept at least 160 pixels wide, even for short names.
    m_table->setColumnWidth(0, std::max(m_table->columnWidth(0), 160));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText("Close");
    // The Close button has the reject role, so rejected closes the dialog.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(m_table);
    layout->addWidget(buttons);
    // 4 rows give 150 + 104 = 254 pixels; 1 row gives 176, raised to 220; 20 rows give 670, cut to
    // 560.
    resize(420, std::clamp(150 + 26 * static_cast<int>(results.size()), 220, 560));
}

}  // namespace quenda
