#pragma once

#include <QIcon>
#include <QWidget>

#include <vector>

#include "traps/trap_record.h"

class QTreeWidget;

namespace quenda {

// The trap receiver pane: the newest traps (at most ten), newest first, each labelled
// "Trap N - v1|v2" with the lines of its record as children.
class TrapPane final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrapPane)

public:
    static constexpr int kMaxEntries = 10;

    explicit TrapPane(QWidget* parent = nullptr);

    QTreeWidget* tree() const { return m_tree; }
    int entryCount() const;

public slots:
    // Adds the records (oldest first) at the top, dropping the oldest entries beyond ten.
    void addTraps(const std::vector<quenda::TrapRecord>& records);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitColumn();
    void addTrap(const TrapRecord& record);
    void renumber();

    QTreeWidget* m_tree = nullptr;
    QIcon m_trapIcon;
    QIcon m_lineIcon;
};

}  // namespace quenda
