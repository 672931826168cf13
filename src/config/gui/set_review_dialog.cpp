/*
 * Builds a read-only table of parameter, old value and new value from the changes to be sent, with
 * Send as the default accepting button and Cancel rejecting. Secret values show as kHiddenValue,
 * and the dialog's size is worked out from the table's width and the number of changes.
 */
#include "config/gui/set_review_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quenda {

namespace {

// A secret value shows as kHiddenValue whatever its length, so the length is not revealed; an
// empty secret stays empty so a blank old value still looks blank.
QString shown(const std::string& value, bool secret)
{
    if (secret)
        return value.empty() ? QString() : QString(SetReviewDialog::kHiddenValue);
    return QString::fromStdString(value);
}

// Only ItemIsEnabled is set, so the cell can be neither selected nor edited.
QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

}  // namespace

// The table gets one row per change and three columns.
SetReviewDialog::SetReviewDialog(const std::vector<ReviewedChange>& changes, QWidget* parent)
    : QDialog(parent), m_table(new QTableWidget(static_cast<int>(changes.size()), 3, this))
{
    setObjectName("SetReviewDialog");
    setWindowTitle(kTitle);
    // One change reads "This value..."; three read "These 3 values...".
    auto* intro = new QLabel(changes.size() == 1 ? QString("This value will be sent to the device:")
                                                 : QString("These %1 values will be sent to the device:")
                                                       .arg(changes.size()),
                             this);
    m_table->setObjectName("SetReviewTable");
    m_table->setHorizontalHeaderLabels({"Parameter", "Old value", "New value"});
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    for (int row = 0; row < static_cast<int>(changes.size()); ++row) {
        const ReviewedChange& change = changes[static_cast<size_t>(row)];
        QTableWidgetItem* parameter = cell(QString::fromStdString(change.parameter));
        // The class name is only in the tooltip, keeping the table to three columns.
        parameter->setToolTip(QString::fromStdString(change.className));
        m_table->setItem(row, 0, parameter);
        m_table->setItem(row, 1, cell(shown(change.before, change.secret)));
        m_table->setItem(row, 2, cell(shown(change.after, change.secret)));
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Each column is at least 14 average character widths, so short values do not give narrow
    // columns.
    for (int column = 0; column < 3; ++column)
        m_table->setColumnWidth(column, std::max(m_table->columnWidth(column), fontMetrics().averageCharWidth() * 14));

    auto* buttons = new QDialogButtonBox(this);
    m_send = buttons->addButton("Send", QDialogButtonBox::AcceptRole);
    m_send->setObjectName("SendButton");
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_cancel->setText("Cancel");
    // As the default button, Send is pressed by Enter.
    m_send->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_table);
    layout->addWidget(buttons);
    // With a header length of 500 and a frame width of 1, this gives 500 + 2 + 24 = 526.
    const int tableWidth = m_table->horizontalHeader()->length() + 2 * m_table->frameWidth() + 24;
    // Width 526 + 24 = 550 lies within 420..900; height for 3 changes is 140 + 84 = 224, while 1
    // change gives 168, raised to 220, and 20 give 700, cut to 600.
    resize(std::clamp(tableWidth + 24, 420, 900), std::clamp(140 + 28 * static_cast<int>(changes.size()), 220, 600));
}

}  // namespace quenda
