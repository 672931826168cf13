#pragma once

#include <QIcon>
#include <QWidget>

#include <vector>

#include "traps/trap_record.h"

class QLabel;
class QTreeWidget;

namespace quenda {

// The trap receiver pane: the newest traps (at most ten), newest first, each labelled
// "Trap N - v1|v2" with the lines of its record as children. A status line under the tree
// tells how many traps the receiver lost, once it lost any.
class TrapPane final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrapPane)

public:
    static constexpr int kMaxEntries = 10;

    explicit TrapPane(QWidget* parent = nullptr);

    QTreeWidget* tree() const { return m_tree; }
    QLabel* status() const { return m_status; }
    int entryCount() const;

public slots:
    // Adds the records (oldest first) at the top, dropping the oldest entries beyond ten.
    void addTraps(const std::vector<quenda::TrapRecord>& records);
    // The receiver's count of lost traps so far.
    void showDropped(quint64 total);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitColumn();
    void addTrap(const TrapRecord& record);
    void renumber();

    QTreeWidget* m_tree = nullptr;
    QLabel* m_status = nullptr;
    QIcon m_trapIcon;
    QIcon m_lineIcon;
};

}  // namespace quenda
