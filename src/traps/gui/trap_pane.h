#pragma once

#include <QIcon>
#include <QWidget>

#include <functional>
#include <vector>

#include "traps/trap_record.h"

class QLabel;
class QTreeWidget;

namespace quenda {

// The trap receiver pane: the newest traps (at most ten), newest first, each labelled
// "Trap N - v1|v2" and followed on screen by what happened and who sent it ("Port-1 DCD
// changed · 127.0.0.5 (Lab-4)"), with the lines of its record as children. A status line under the tree
// tells how many traps the receiver lost, once it lost any.
class TrapPane final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrapPane)

public:
    static constexpr int kMaxEntries = 10;

    explicit TrapPane(QWidget* parent = nullptr);

    // The device name of a sender address (empty when the address is no device's).
    using SenderNames = std::function<QString(const QString& address)>;
    void setSenderNames(SenderNames names) { m_senderNames = std::move(names); }

    QTreeWidget* tree() const { return m_tree; }
    // An entry as the pane shows it: its label, then what happened and who sent it.
    QString shownText(int entry) const;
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
    SenderNames m_senderNames;
};

}  // namespace quenda
