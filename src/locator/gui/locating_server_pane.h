#pragma once

#include <QWidget>

class QLabel;
class QTableView;

namespace quenda {

class LocatingServer;

// The docked "Locating Server" pane: the table of reporting devices, one
// whole row selected at a time, and under it a status line (listening, stopped, notices).
class LocatingServerPane final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocatingServerPane)

public:
    // Space left free between the list and the pane's right and bottom edges; the status
    // line sits in the space below the list.
    static constexpr int kListMargin = 20;

    explicit LocatingServerPane(LocatingServer& server, QWidget* parent = nullptr);

    QTableView* view() const { return m_view; }
    QString statusText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int columnWidth(int column) const;

    QTableView* m_view;
    QLabel* m_status;
};

}  // namespace quenda
