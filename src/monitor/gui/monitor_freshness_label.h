#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QStatusBar;
class QToolButton;

namespace quenda {

class LowerPaneState;
class MonitorFreshness;

// The status bar's "Updated 14:03:12 (5 s ago)" of the monitor table with a button that polls
// now (the refresh action), shown while the monitor is the lower pane.
class MonitorFreshnessLabel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonitorFreshnessLabel)

public:
    MonitorFreshnessLabel(MonitorFreshness& freshness, const LowerPaneState& lowerPane, QStatusBar* statusBar,
                          QAction* refreshAction);

    QString text() const;
    QToolButton* refreshButton() const { return m_button; }

private:
    void refresh();

    MonitorFreshness& m_freshness;
    const LowerPaneState& m_lowerPane;
    QLabel* m_label;
    QToolButton* m_button;
};

}  // namespace quenda
