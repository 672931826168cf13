/*
 * Builds the History pane around a HistoryTableModel it does not own. The kind box and the since
 * date feed applyFilters, which passes both to the model's setFilters. The table's current row, or
 * a model reset, feeds showDetails, which asks the model for that row's detail text. The problem
 * label stays hidden until showProblem gets a non-empty text.
 */
#include "history/gui/history_pane.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "history/history_event.h"
#include "history/history_table_model.h"

namespace quenda {
namespace {

constexpr auto kAllKinds = "All kinds";
constexpr auto kAnyDate = "any date";

}  // namespace

HistoryPane::HistoryPane(HistoryTableModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_kind(new QComboBox(this))
    , m_since(new QDateEdit(this))
    , m_table(new QTableView(this))
    , m_details(new QPlainTextEdit(this))
    , m_problem(new QLabel(this))
{
    // Index 0 is the no-filter entry, and the kinds must follow it: applyFilters treats index 0,
    // and -1 for an empty box, as every kind.
    m_kind->addItem(kAllKinds);
    for (std::string_view kind : historyKinds())
        m_kind->addItem(QString::fromLatin1(kind.data(), qsizetype(kind.size())));
    // The earliest date stands for "every date".
    m_since->setCalendarPopup(true);
    m_since->setDisplayFormat("yyyy-MM-dd");
    // The minimum date doubles as no lower bound: at that date the box shows the special value
    // text instead of the date, and applyFilters sends 0.
    m_since->setMinimumDate(QDate(2000, 1, 1));
    m_since->setSpecialValueText(kAnyDate);
    m_since->setDate(m_since->minimumDate());

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel("Kind:", this));
    filters->addWidget(m_kind);
    filters->addSpacing(12);
    filters->addWidget(new QLabel("Since (UTC):", this));
    filters->addWidget(m_since);
    filters->addStretch();

    m_table->setModel(&m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // The time, kind and user columns size to their text, and the last column stretches over the
    // rest.
    m_table->horizontalHeader()->setSectionResizeMode(HistoryTableModel::ColTime, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(HistoryTableModel::ColKind, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(HistoryTableModel::ColUser, QHeaderView::ResizeToContents);
    // The header and about five events at least.
    m_table->setMinimumHeight(m_table->fontMetrics().lineSpacing() * 9);
    m_details->setReadOnly(true);
    // About six lines: the list keeps most of the pane.
    m_details->setMaximumHeight(m_details->fontMetrics().lineSpacing() * 6 + 12);
    m_details->setPlaceholderText("Select an event to see its old and new values.");

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(m_table);
    splitter->addWidget(m_details);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(filters);
    m_problem->setObjectName("HistoryProblem");
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet("color: #c62828;");
    m_problem->hide();
    layout->addWidget(m_problem);
    layout->addWidget(splitter);

    connect(m_kind, &QComboBox::currentIndexChanged, this, &HistoryPane::applyFilters);
    connect(m_since, &QDateEdit::dateChanged, this, &HistoryPane::applyFilters);
    // Connected after setModel, because setting a model gives the view a new selection model.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &HistoryPane::showDetails);
    // A reload resets the model, which clears the view's current index, so the details are emptied
    // instead of keeping text from an event that is no longer listed.
    connect(&m_model, &QAbstractItemModel::modelReset, this, &HistoryPane::showDetails);
}

void HistoryPane::applyFilters()
{
    const std::string kind = m_kind->currentIndex() <= 0 ? std::string() : m_kind->currentText().toStdString();
    const QDate since = m_since->date();
    // The chosen day counts from 00:00 UTC, as the "Since (UTC)" label says. A date left at the
    // minimum gives 0, and the store's "time >= ?" then lets every event through.
    const std::int64_t sinceMs =
        since <= m_since->minimumDate() ? 0 : QDateTime(since, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    m_model.setFilters(kind, sinceMs);
}

void HistoryPane::showProblem(const QString& text)
{
    m_problem->setText(text);
    // An empty text hides the line again, which clears a problem shown earlier.
    m_problem->setVisible(!text.isEmpty());
}

void HistoryPane::showDetails()
{
    const QModelIndex current = m_table->selectionModel()->currentIndex();
    m_details->setPlainText(current.isValid() ? m_model.detailText(current.row()) : QString());
}

}  // namespace quenda
