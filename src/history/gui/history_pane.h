#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QDateEdit;
class QPlainTextEdit;
class QTableView;

namespace quenda {

class HistoryTableModel;

// The History pane: the selected device's events, newest first, with a kind and a "since" date
// filter above and the selected event's old and new values (or details) below.
class HistoryPane final : public QWidget {
    Q_OBJECT

public:
    explicit HistoryPane(HistoryTableModel& model, QWidget* parent = nullptr);

    QComboBox* kindFilter() const { return m_kind; }
    QDateEdit* sinceFilter() const { return m_since; }
    QTableView* table() const { return m_table; }
    QPlainTextEdit* details() const { return m_details; }
    QLabel* problemLine() const { return m_problem; }
    // Says that events are no longer recorded, and why.
    void showProblem(const QString& text);

private:
    void applyFilters();
    void showDetails();

    HistoryTableModel& m_model;
    QComboBox* m_kind;
    QDateEdit* m_since;
    QTableView* m_table;
    QPlainTextEdit* m_details;
    QLabel* m_problem;
};

}  // namespace quenda
