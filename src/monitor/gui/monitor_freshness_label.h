#pragma once

#include <QLabel>

class QStatusBar;

namespace quenda {

class LowerPaneState;
class MonitorFreshness;

// The status bar's "Updated 14:03:12 (5 s ago)" of the monitor table, shown while the
// monitor is the lower pane.
class MonitorFreshnessLabel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonitorFreshnessLabel)

public:
    MonitorFreshnessLabel(MonitorFreshness& freshness, const LowerPaneState& lowerPane, QStatusBar* statusBar);

private:
    void refresh();

    MonitorFreshness& m_freshness;
    const LowerPaneState& m_lowerPane;
};

}  // namespace quenda
