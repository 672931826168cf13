#pragma once

#include <QObject>
#include <QPointer>

class QDockWidget;
class QLabel;
class QStatusBar;

namespace quenda {

// Counts the traps that arrive while the trap pane cannot be seen and shows the count in the
// pane's caption ("Trap (3 new)") and in the status bar; showing the pane clears it.
class UnseenTraps final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UnseenTraps)

public:
    // pane: the trap pane, inside its dock; statusBar may be null.
    UnseenTraps(QWidget* pane, QStatusBar* statusBar, QObject* parent = nullptr);

    int count() const { return m_count; }
    void add(int traps);
    void clear();

private:
    QDockWidget* dock() const;
    void refresh();

    QPointer<QWidget> m_pane;
    QLabel* m_label = nullptr;
    QString m_caption;
    int m_count = 0;
};

}  // namespace quenda
